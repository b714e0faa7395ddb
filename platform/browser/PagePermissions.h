// What a page may ask the user for, how the pane puts the question, and when it refuses
// without asking because the machine could not give it anyway. The answer holds for the page
// that asked: the next page asks again.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class PermissionKind {
    Clipboard,     // navigator.clipboard.read(), readText()
    Geolocation,   // navigator.geolocation
    Notifications, // Notification.requestPermission()
    Camera,        // getUserMedia({video})
    Microphone,    // getUserMedia({audio})
    CameraAndMicrophone,
    Screen,         // getDisplayMedia()
    DeviceList,     // the names of cameras and microphones (enumerateDevices)
    PointerLock,    // requestPointerLock()
    ProtectedMedia, // a media key system (EME)
    SiteData,       // requestStorageAccess()
    MediaPlugins,   // installing a codec the engine lacks
};

// What the machine offers, as the backend found it.
struct MachineOffers {
    bool locationService = false;     // a location service on the system's message bus
    bool notificationService = false; // a notification service on the session's bus
    bool screenSharing = false;       // the desktop's screen-sharing portal
    bool camera = false;              // a video capture device
    bool microphone = false;          // an audio capture device
};

// The title of the pane's question, and the question it puts: "The page asks to read the
// clipboard."
inline constexpr const char* PermissionQuestionTitle = "The page asks";
std::string PermissionQuestion(PermissionKind kind);

// Why the machine can't give what the page asks for, or nothing where it can.
std::optional<std::string> WhyUnavailable(PermissionKind kind, const MachineOffers& offers);

// The line for standard error after a request was settled.
std::string PermissionRefusedLine(std::string_view program, PermissionKind kind,
                                  std::string_view why);
std::string PermissionAnsweredLine(std::string_view program, PermissionKind kind, bool allowed);
// A request of a kind the program does not know, named as the engine names it: refused.
std::string UnknownPermissionLine(std::string_view program, std::string_view kind);
// A request whose page went before the user answered it: refused.
std::string PermissionDismissedLine(std::string_view program, PermissionKind kind);

// The user's answers for the page shown now.
class PermissionAnswers {
public:
    std::optional<bool> AnswerFor(PermissionKind kind) const;
    void Remember(PermissionKind kind, bool allowed) { answers_[kind] = allowed; }
    // A new page: its requests are asked again.
    void Forget() { answers_.clear(); }

private:
    std::map<PermissionKind, bool> answers_;
};

} // namespace Platform
