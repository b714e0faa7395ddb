#!/bin/bash
# The package installed the way the README says (apt-get install ./htmlmemo_*.deb) into a
# throwaway copy of this system: an overlay over / in a mount namespace of its own, so the
# machine itself never changes. There the program starts as its desktop entry's Exec line
# says, from PATH and from another working directory, with the source and build trees out of
# sight; two clicks render the clock page; a typed page's console message reaches its
# standard error; closing ends it with 0; and after a purge nothing of the package is left.
#
# usage (under with-xvfb.sh --wm): installed-program.sh PACKAGE_DIR APP_ID SOURCE_DIR BUILD_DIR
set -euo pipefail
package_dir=$1 app_id=$2 source_dir=$3 build_dir=$4

source "$source_dir/tests/support/checks.sh"

# Outside the namespace: check what the throwaway root needs, then run this script again in a
# mount namespace of its own. Its mounts vanish with it; only the empty mount point is left.
if [ -z "${HTMLMEMO_THROWAWAY_ROOT:-}" ]; then
  [ "$(id -u)" = 0 ] || skip_or_fail mount-namespaces "mounting a throwaway root needs root"
  why=$(unshare --mount true 2>&1) ||
    skip_or_fail mount-namespaces "mounting a throwaway root needs a mount namespace: $why"
  mount_point=$(mktemp -d)
  status=0
  HTMLMEMO_THROWAWAY_ROOT=$mount_point unshare --mount --propagation private \
    bash "$0" "$@" || status=$?
  rmdir "$mount_point"
  exit "$status"
fi

PROGRAM=htmlmemo # what desktop.sh's messages name; the program starts below, in the root
source "$source_dir/tests/package/desktop.sh"

# What this system's own dpkg says of htmlmemo, which the test must not change.
system_status=$(dpkg-query -W -f='${Status}' htmlmemo 2>/dev/null || true)

shopt -s nullglob
debs=("$package_dir"/htmlmemo_*.deb)
[ ${#debs[@]} = 1 ] || fail "expected one package in $package_dir, found ${#debs[@]}"

# The root: this system as it is, with a tmpfs taking every write.
layers=$HTMLMEMO_THROWAWAY_ROOT
mount -t tmpfs tmpfs "$layers"
mkdir "$layers/upper" "$layers/work" "$layers/root"
root=$layers/root
mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$root"
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
cp "${debs[0]}" "$root/tmp/"
deb=/tmp/$(basename "${debs[0]}")
# The program must find everything it needs in the package.
for tree in "$source_dir" "$build_dir"; do
  [ ! -d "$root$tree" ] || mount -t tmpfs tmpfs "$root$tree"
done

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

in_root apt-get install -y -q "$deb" >"$WORK/install.log" 2>&1 ||
  fail "the package did not install: $(tail -n 20 "$WORK/install.log")"
in_root dpkg-query -L htmlmemo >"$WORK/files"
[ "$(in_root dpkg-query -W -f='${Status}' htmlmemo)" = "install ok installed" ] ||
  fail "dpkg does not list htmlmemo as installed"
while read -r path; do
  [ -e "$root$path" ] || fail "$path of the package was not installed"
done <"$WORK/files"

desktop=$root/usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no desktop entry $app_id.desktop"
# The command line of the entry, without the field codes a launcher fills in.
command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuUdDnNickvm]//g')
[ -n "$command" ] || fail "the desktop entry has no Exec line"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$(in_root sh -c "command -v ${command%% *}")" = /usr/bin/htmlmemo ] ||
  fail "'${command%% *}' is not the installed /usr/bin/htmlmemo on PATH"

# The program runs in the root through bubblewrap, not chroot: the kernel lets no chrooted
# process make the namespaces of the engine's own sandbox, and bubblewrap's root is a real one.
# The display's socket is bound in as itself: a socket seen through the overlay takes no
# connections, and the engine's sandbox reaches the display by that path alone.
in_program_root=(bwrap --bind "$root" / --dev-bind /dev /dev --bind /proc /proc --bind /sys /sys
  --bind /tmp/.X11-unix /tmp/.X11-unix --die-with-parent --clearenv
  --setenv PATH /usr/local/bin:/usr/bin:/bin --setenv HOME /root --setenv LANG C.UTF-8)

# Whether the engine's sandbox can be expected where the program runs: bubblewrap tried there
# with the namespaces a sandbox makes, apart from whatever the program concludes.
sandbox_trial=$("${in_program_root[@]}" bwrap --ro-bind / / --dev /dev --proc /proc --unshare-all \
  --die-with-parent /bin/true 2>&1) && sandbox=yes || sandbox=no
if [ "$sandbox" = no ]; then
  expected sandbox &&
    fail "this machine is declared to run the engine's sandbox, but bwrap failed: $sandbox_trial"
  echo "SKIP: the web process's sandbox is not checked; bwrap fails here: $sandbox_trial"
fi

elsewhere=/var/tmp/htmlmemo-elsewhere
mkdir -p "$root$elsewhere"
"${in_program_root[@]}" --chdir "$elsewhere" --setenv DISPLAY "$DISPLAY" --setenv NO_AT_BRIDGE 1 \
  --setenv GTK_A11Y none /bin/sh -c "exec $command" >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$! # bubblewrap, which ends with the program's exit code
window=$(find_window Form1 60)

# The window belongs to the installed program, started by bubblewrap in the other folder.
pid=$(xprop -id "$window" _NET_WM_PID | sed -n 's/.* = \([0-9]*\)$/\1/p')
[ -n "$pid" ] && [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" = "$PROGRAM_PID" ] ||
  fail "the window is not the started program's"
cmp -s "/proc/$pid/exe" "$root/usr/bin/htmlmemo" ||
  fail "the window's process is not the installed program"
# The same folder, not the same name: how the path reads from here depends on whether this test
# itself runs in a chroot.
[ "/proc/$pid/cwd" -ef "$root$elsewhere" ] ||
  fail "the program runs in $(readlink "/proc/$pid/cwd"), not $elsewhere"
# A launcher knows the window as the entry's by its class, the second of WM_CLASS's strings.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wm_class" ] || fail "the window's class is '$class', the entry says '$wm_class'"

# The pane after the first click's navigation: an empty white page.
pane_is_blank() {
  screenshot "$window" "$WORK/window.png"
  ! below "$(white_share_of "$WORK/window.png" $PANE)" 0.999
}

page_rendered() {
  screenshot "$window" "$WORK/window.png"
  clock_page_drawn "$WORK/window.png"
}

# sandboxed PID: true when each of the program's web processes runs under a bubblewrap that the
# program started, between it and the program.
sandboxed() {
  local processes web pid confined
  processes=$(ps -e -o pid=,ppid=,comm=) || fail "ps could not list the processes"
  web=$(awk -v program="$1" '
    { parent[$1] = $2; name[$1] = $3 }
    END {
      for (p in name) {
        if (name[p] !~ /^WebKitWebProces/) continue
        under = 0; confined = 0
        for (a = parent[p]; a > 1; a = parent[a]) {
          if (a == program) { under = 1; break }
          if (name[a] == "bwrap") confined = 1
        }
        if (under) print p, confined
      }
    }' <<<"$processes")
  [ -n "$web" ] || fail "the program has no web process"
  while read -r pid confined; do
    [ "$confined" = 1 ] || { echo "web process $pid runs unconfined" >&2; return 1; }
  done <<<"$web"
}

# The first click gives the pane its first document; the second renders the memo's page. Under
# load a second click can still beat the first navigation, so a user would click once more.
click "$window" $BUTTON_X $BUTTON_Y
within 60 pane_is_blank || fail "the first click did not give the pane a blank page"
shown=no
for _ in 1 2 3; do
  click "$window" $BUTTON_X $BUTTON_Y
  if within 30 page_rendered; then
    shown=yes
    break
  fi
done
keep_screenshot "$WORK/window.png" installed-program.png
[ "$shown" = yes ] || fail "the clock page never showed in the pane"
# Where bubblewrap works where the program runs, the installed program's pages run in its
# sandbox.
[ "$sandbox" = no ] || sandboxed "$pid" || fail "the installed program runs pages unconfined"

# The installed program finds the engine's extension where the package put it: a typed page's
# console message reaches its standard error.
click "$window" $MEMO_X $MEMO_Y
xdotool key ctrl+a
xdotool type --delay 5 '<script>console.log("installed " + (6 * 7));</script>'
click "$window" $BUTTON_X $BUTTON_Y
message_logged() { grep -qxF "htmlmemo: page:1: installed 42" "$WORK/program.log"; }
within 30 message_logged ||
  fail "the typed page's message is not on standard error: $(tail -n 5 "$WORK/program.log")"

wmctrl -i -c "$window"
wait_exit 60
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"

in_root apt-get purge -y -q htmlmemo >"$WORK/purge.log" 2>&1 ||
  fail "the package did not purge: $(tail -n 20 "$WORK/purge.log")"
status=$(in_root dpkg-query -W -f='${Status}' htmlmemo 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] ||
  fail "dpkg still knows htmlmemo: $status"
# Each file of the package is gone; a folder may stay only while it holds another package's
# files.
while read -r path; do
  [ -e "$root$path" ] || continue
  if [ -d "$root$path" ] && [ -n "$(ls -A "$root$path")" ]; then
    continue
  fi
  fail "$path is left after the purge"
done <"$WORK/files"
[ "$(dpkg-query -W -f='${Status}' htmlmemo 2>/dev/null || true)" = "$system_status" ] ||
  fail "the system's own package database changed"
echo "PASS"
