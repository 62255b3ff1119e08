# The Windows build, sourced by ./run: cross-built with MinGW-w64 against the Windows SDK,
# tested under Wine, packed as a portable zip and an NSIS installer.

win_root=build/windows
win_build=$win_root/build
# Wine's user is named with letters outside ASCII, so every test's temporary folder, the
# downloads, the history, the export and the settings all live below such a folder.
win_user="Åsa Öberg"

win_step() {
    printf '== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"
}

# The unpacked SDK folder, from STRIKORA_WINDOWS_SDK (a tarball, unpacked once, or a folder).
windows_sdk() {
    local given=${STRIKORA_WINDOWS_SDK:-}
    if [ -z "$given" ]; then
        cat >&2 <<'EOF'
STRIKORA_WINDOWS_SDK is not set. The Windows build needs the team's Windows SDK
(Qt 6.4.2, QtKeychain, pugixml and GoogleTest built for MinGW-w64): set the variable to the
tarball strikora-mingw64-sdk-6.4.2.tar.xz or to the folder it unpacks into, for example
    STRIKORA_WINDOWS_SDK=/path/to/strikora-mingw64-sdk-6.4.2.tar.xz ./run windows
EOF
        exit 2
    fi
    if [ -d "$given" ]; then
        [ -d "$given/lib/cmake/Qt6" ] || { echo "$given is not an unpacked Windows SDK (no lib/cmake/Qt6)." >&2; exit 2; }
        (cd "$given" && pwd)
        return
    fi
    [ -f "$given" ] || { echo "STRIKORA_WINDOWS_SDK=$given: no such file or folder." >&2; exit 2; }
    local sdk=$PWD/$win_root/sdk stamp
    stamp="$(sha256sum "$given" | cut -d' ' -f1)"
    if [ "$(cat "$sdk.stamp" 2>/dev/null)" != "$stamp" ]; then
        echo "Unpacking $given into $win_root/sdk" >&2
        rm -rf "$sdk" "$sdk.new" "$sdk.stamp"
        mkdir -p "$sdk.new"
        tar -xJf "$given" -C "$sdk.new"
        mv "$sdk.new/strikora-mingw64-sdk" "$sdk"
        rmdir "$sdk.new"
        echo "$stamp" >"$sdk.stamp"
    fi
    echo "$sdk"
}

# Wine's settings for every program run here. The prefix is the build's own, unless Wine could
# not make it there (see windows_wine_prefix); then it lies where the last run put it.
windows_wine_env() {
    local prefix=$PWD/$win_root/wineprefix
    [ -f "$win_root/wineprefix.elsewhere" ] && prefix=$(cat "$win_root/wineprefix.elsewhere")
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 USER=$win_user
    # No prompt for Mono or Gecko: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Makes a new prefix where WINEPREFIX says; its output goes to the log named.
windows_wineboot() {
    local log=$1
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    WINEDEBUG=err+all wineboot -i >"$log" 2>&1 || true
    wineserver -w >>"$log" 2>&1 || true
    [ -f "$WINEPREFIX/system.reg" ]
}

# What a failed start of Wine leaves to go on.
windows_wine_diagnosis() {
    local log=$1
    {
        echo "--- what wineboot printed (the last 40 lines of $log):"
        tail -n 40 "$log"
        echo "--- $(wine --version 2>&1), as $(id), TMPDIR=${TMPDIR:-}"
        stat -c '%n: owner %u, mode %a, %F' "$(dirname "$WINEPREFIX")" "$WINEPREFIX" \
            "$WINEPREFIX/wineserver" "${TMPDIR:-/tmp}" 2>&1
    } >&2 || true
}

windows_wine_prefix() {
    windows_wine_env
    [ -f "$WINEPREFIX/.strikora-ready" ] && return 0
    # Debian's Wine keeps its server's folder named in a file in the prefix and refuses a prefix
    # whose files its user does not own or whose modes the file system does not keep, as a
    # shared or mapped folder may show: then the prefix goes to the user's cache, or to /tmp.
    local log=$PWD/$win_root/wineboot.log key place
    key=$(printf '%s' "$PWD" | sha256sum | cut -c1-12)
    rm -f "$win_root/wineprefix.elsewhere"
    for place in "$PWD/$win_root/wineprefix" \
        "${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/strikorakey/wineprefix-$key" \
        "/tmp/strikorakey-wineprefix-$key"; do
        export WINEPREFIX=$place
        windows_wineboot "$log" && break
        echo "Wine could not make its prefix in $WINEPREFIX:" >&2
        windows_wine_diagnosis "$log"
        place=
    done
    [ -n "$place" ] || exit 1
    if [ "$place" != "$PWD/$win_root/wineprefix" ]; then
        echo "$place" >"$win_root/wineprefix.elsewhere"
        echo "Wine's prefix for this build lies in $place." >&2
    fi
    # Qt matches no Latin text to Wine's own Tahoma and falls back to the first font it knows,
    # often a serif one: Tahoma (the lists' font) and the desktop's fonts are DejaVu Sans 9 pt
    # instead, as on Linux.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d "DejaVu Sans" /f >/dev/null 2>&1
    local font name
    font=$(python3 -c 'import struct; print((struct.pack("<5l8B", -12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0) + "DejaVu Sans".encode("utf-16-le").ljust(64, b"\0")).hex())')
    for name in CaptionFont SmCaptionFont MenuFont StatusFont MessageFont IconFont; do
        wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v "$name" /t REG_BINARY /d "$font" /f >/dev/null 2>&1
    done
    wineserver -w
    touch "$WINEPREFIX/.strikora-ready"
}

# The DLLs a program or DLL imports, found in the SDK's bin/, and theirs in turn.
windows_dependencies() {
    local sdk=$1
    shift
    local -A seen=()
    local queue=("$@") file dll
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r dll; do
            [ -f "$sdk/bin/$dll" ] && [ -z "${seen[$dll]:-}" ] || continue
            seen[$dll]=1
            echo "$dll"
            queue+=("$sdk/bin/$dll")
        done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
}

# The folder the zip and the installer both ship: the program, what it loads and nothing more.
windows_stage() {
    local sdk=$1 stage=$2
    rm -rf "$stage"
    mkdir -p "$stage"/{platforms,styles,tls}
    cp "$win_build/src/app/strikorakey.exe" "$stage/"
    # The window system, the native style and TLS through Schannel.
    cp "$sdk/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$sdk/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    cp "$sdk/plugins/tls/qschannelbackend.dll" "$stage/tls/"
    windows_dependencies "$sdk" "$stage/strikorakey.exe" "$stage"/*/*.dll | while read -r dll; do
        cp "$sdk/bin/$dll" "$stage/"
    done
    x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
    # Text files with Windows line ends, so every editor there shows them as written.
    sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
    sed -e 's/$/\r/' -e "s/@VERSION@/$win_version/g" packaging/windows/README.txt >"$stage/README.txt"
}

# The NSIS lists of what the installer writes and the uninstaller removes, file by file, so
# the uninstaller never deletes what it did not install.
windows_installer() {
    local stage=$1 out=$2 work=$win_root/installer
    rm -rf "$work"
    mkdir -p "$work"
    local dir file
    : >"$work/install.nsh"
    : >"$work/uninstall.nsh"
    while read -r dir; do
        echo "SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\"" >>"$work/install.nsh"
        while read -r file; do
            echo "File \"$PWD/$stage/${dir:+$dir/}$file\"" >>"$work/install.nsh"
            echo "Delete \"\$INSTDIR\\${dir:+${dir//\//\\}\\}$file\"" >>"$work/uninstall.nsh"
        done < <(cd "$stage/$dir" && find . -maxdepth 1 -type f -printf '%P\n' | sort)
    done < <(cd "$stage" && find . -type d -printf '%P\n' | sort)
    # Folders last, deepest first; RMDir without /r leaves a folder holding the user's files.
    (cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | sort -r) | while read -r dir; do
        echo "RMDir \"\$INSTDIR\\${dir//\//\\}\"" >>"$work/uninstall.nsh"
    done
    makensis -V2 -INPUTCHARSET UTF8 \
        -DVERSION="$win_version" -DFILE_VERSION="$win_file_version" \
        -DLISTS="$PWD/$work" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DLICENSE="$PWD/LICENSE" \
        -DICON="$PWD/packaging/icons/strikorakey.ico" \
        -DOUTFILE="$PWD/$out" packaging/windows/strikorakey.nsi
}

# Installs the installer silently, starts the installed program to its main window in a real
# window under Xvfb, and uninstalls it; nothing may stay in Program Files.
windows_install_check() {
    local setup=$1 shot=${2:-}
    local folder="$WINEPREFIX/drive_c/Program Files/StrikoraKey"
    local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\StrikoraKey'
    wine "$setup" /S
    wineserver -w
    [ -f "$folder/strikorakey.exe" ] || { echo "The silent install left no $folder/strikorakey.exe." >&2; return 1; }
    wine reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$win_version" ||
        { echo "No uninstall entry with version $win_version under $key." >&2; return 1; }
    [ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/StrikoraKey.lnk" ] ||
        { echo "The install made no Start-menu entry." >&2; return 1; }
    echo "Installed silently into C:\\Program Files\\StrikoraKey, with its uninstall entry and Start-menu entry."
    # Wine's desktop belongs to the display its server started with: the program must start a
    # server of its own inside Xvfb.
    wineserver -w
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
        wine "C:\\Program Files\\StrikoraKey\\strikorakey.exe" &
        for _ in $(seq 120); do
            window=$(xdotool search --onlyvisible --name "^StrikoraKey$" 2>/dev/null | head -n 1)
            [ -n "$window" ] && break
            sleep 0.5
        done
        [ -n "$window" ] || { echo "The installed program showed no main window within 60 s." >&2; wineserver -k; exit 1; }
        sleep 2
        echo "The installed program showed its main window: $(xdotool getwindowgeometry "$window" | tr "\n" " ")"
        [ -z "$1" ] || import -window root "$1"
        wineserver -k
    ' _ "$shot"
    wineserver -w
    wine "C:\\Program Files\\StrikoraKey\\uninstall.exe" /S
    # The uninstaller runs a copy of itself from the temporary folder and returns at once.
    wineserver -w
    if [ -e "$folder" ]; then
        echo "The uninstaller left this behind in Program Files:" >&2
        find "$folder" >&2
        return 1
    fi
    if wine reg query "$key" >/dev/null 2>&1; then
        echo "The uninstaller left its entry under $key." >&2
        return 1
    fi
    echo "Uninstalled silently: Program Files holds nothing of StrikoraKey, the entry is gone."
}

# The whole suite under Wine, less the cases named in packaging/windows/not-under-wine.txt,
# which are listed with their reasons on every run.
windows_tests() {
    local exclude=() name reason
    while IFS=$'\t' read -r name reason; do
        [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
        exclude+=("^${name//./\\.}\$")
        echo "Not run under Wine: $name: $reason"
    done <packaging/windows/not-under-wine.txt
    local pattern status=0
    pattern=$(IFS='|' && echo "${exclude[*]}")
    # Wine's server and its system processes start once, before the suite, with no output of
    # a test's as theirs: started by the first test program, they would hold its output open
    # (ctest waiting on it) for as long as they run.
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    ctest --preset windows -j "$jobs" -E "${pattern:-^$}" || status=$?
    wineserver -k
    wineserver -w
    return $status
}

windows_build() {
    local sdk
    sdk=$(windows_sdk)
    # The version as the program shows it (major.minor.build) and all four numbers.
    win_file_version=$(sed -n 's/^project(StrikoraKey VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    win_version=$(echo "$win_file_version" | awk -F. '{print $1 "." $2 "." $4}')

    win_step "Wine prefix"
    windows_wine_prefix
    win_step "configure"
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    cmake --preset windows -DSTRIKORA_WINDOWS_SDK_DIR="$sdk" -DSTRIKORA_WINEPREFIX="$WINEPREFIX" \
        -DSTRIKORA_WERROR=$werror >/dev/null
    win_step "cross-build"
    cmake --build --preset windows -j "$jobs"
    win_step "tests under Wine"
    windows_tests

    win_step "zip and installer"
    local name=StrikoraKey-$win_version-win64
    windows_stage "$sdk" "$win_root/stage/$name"
    rm -f "$win_root/$name.zip"
    (cd "$win_root/stage" && cmake -E tar cf "../$name.zip" --format=zip "$name")
    windows_installer "$win_root/stage/$name" "$win_root/StrikoraKey-$win_version-setup.exe"
    ls -l "$win_root/$name.zip" "$win_root/StrikoraKey-$win_version-setup.exe"

    if [ -n "${CI:-}" ] || [ "${1:-}" = "install" ]; then
        win_step "install, start and uninstall under Wine"
        windows_install_check "$win_root/StrikoraKey-$win_version-setup.exe" "${2:-}"
    fi
    win_step "done"
}
