// The pane's questions for a page's permission requests.
#include "browser/PagePermissions.h"

namespace Platform {

namespace {

// What the page asks to do, as the end of "The page asks to ...".
std::string_view Wish(PermissionKind kind) {
    switch (kind) {
    case PermissionKind::Clipboard:
        return "read the clipboard";
    case PermissionKind::Geolocation:
        return "know your location";
    case PermissionKind::Notifications:
        return "show notifications";
    case PermissionKind::Camera:
        return "use your camera";
    case PermissionKind::Microphone:
        return "use your microphone";
    case PermissionKind::CameraAndMicrophone:
        return "use your camera and microphone";
    case PermissionKind::Screen:
        return "share your screen";
    case PermissionKind::DeviceList:
        return "know the names of your cameras and microphones";
    case PermissionKind::PointerLock:
        return "hide the mouse pointer and take its movements";
    case PermissionKind::ProtectedMedia:
        return "play protected media";
    case PermissionKind::SiteData:
        return "use what it stored while embedded in another page";
    case PermissionKind::MediaPlugins:
        return "install a media plug-in";
    }
    return "do something the program does not know";
}

} // namespace

std::string PermissionQuestion(PermissionKind kind) {
    return "The page asks to " + std::string(Wish(kind)) + ".";
}

std::optional<std::string> WhyUnavailable(PermissionKind kind, const MachineOffers& offers) {
    switch (kind) {
    case PermissionKind::Geolocation:
        if (!offers.locationService) {
            return "the machine has no location service";
        }
        break;
    case PermissionKind::Notifications:
        if (!offers.notificationService) {
            return "the desktop has no notification service";
        }
        break;
    case PermissionKind::Screen:
        if (!offers.screenSharing) {
            return "the desktop offers no screen sharing";
        }
        break;
    case PermissionKind::Camera:
        if (!offers.camera) {
            return "the machine has no camera";
        }
        break;
    case PermissionKind::Microphone:
        if (!offers.microphone) {
            return "the machine has no microphone";
        }
        break;
    case PermissionKind::CameraAndMicrophone:
        if (!offers.camera || !offers.microphone) {
            return !offers.camera ? "the machine has no camera" : "the machine has no microphone";
        }
        break;
    case PermissionKind::MediaPlugins:
        // The program installs nothing on the machine.
        return "the program installs no plug-ins";
    case PermissionKind::Clipboard:
    case PermissionKind::DeviceList:
    case PermissionKind::PointerLock:
    case PermissionKind::ProtectedMedia:
    case PermissionKind::SiteData:
        break;
    }
    return std::nullopt;
}

std::string PermissionRefusedLine(std::string_view program, PermissionKind kind,
                                  std::string_view why) {
    return std::string(program) + ": the page asked to " + std::string(Wish(kind)) +
           "; refused without asking: " + std::string(why);
}

std::string PermissionAnsweredLine(std::string_view program, PermissionKind kind, bool allowed) {
    return std::string(program) + ": the page asked to " + std::string(Wish(kind)) + "; " +
           (allowed ? "allowed" : "refused") + " for this page";
}

std::string UnknownPermissionLine(std::string_view program, std::string_view kind) {
    return std::string(program) + ": the page asked for a permission the program does not know (" +
           std::string(kind) + "); refused";
}

std::string PermissionDismissedLine(std::string_view program, PermissionKind kind) {
    return std::string(program) + ": the page asked to " + std::string(Wish(kind)) +
           "; refused: its page went before an answer";
}

std::optional<bool> PermissionAnswers::AnswerFor(PermissionKind kind) const {
    const auto found = answers_.find(kind);
    if (found == answers_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace Platform
