# Sourced by ./dev: installs Debian packages and cross-builds the third-party libraries.

build_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake ninja-build dpkg-dev googletest)

say() { printf '==> %s\n' "$*" >&2; }

fail() {
    printf 'dev: %s\n' "$*" >&2
    exit 1
}

# Runs a command and shows its output only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || {
        printf '%s\n' "$output" >&2
        fail "$1 failed"
    }
}

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    say "Installing ${missing[*]}"
    # One unreachable third-party repository must not stop us; the install says whether anything is really missing.
    as_root apt-get update -qq >&2 || true
    quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Unpacks Debian's signed sources of the given packages into the current folder, each at the newest version that the
# machine's own Debian entries offer, security and point-release updates included. The deb-src entries are derived
# from those entries and kept private, so the system's configuration stays as it is.
fetch_sources() {
    local apt=$PWD/apt
    mkdir -p "$apt"/{parts,lists/partial,cache}
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk -v release="$(. /etc/os-release && echo "$VERSION_CODENAME")" \
            '$3 == "main" && $2 ~ ("^(" release "|stable|oldstable)(-security|-updates)?$") { print "deb-src", $0 }' |
        sort -u >"$apt/sources.list"
    [[ -s $apt/sources.list ]] || sources_unavailable "$*" "This machine's apt has no entries for Debian's archive."
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    local output
    # apt goes on without an index that it could not fetch, but then an update may be missed.
    output=$(apt-get "${options[@]}" update -qq 2>&1) || true
    ! grep -q -E '^(E:|W: Failed to fetch)' <<<"$output" || sources_unavailable "$*" "$output"
    output=$(apt-get "${options[@]}" source --print-uris "$@" 2>&1) || sources_unavailable "$*" "$output"
    # The names of the .dsc files give the versions that apt chose.
    local versions='$2 ~ /\.dsc$/ { sub(/\.dsc$/, "", $2); sub("_", " ", $2); taken = taken sep $2; sep = " and " }'
    say "Fetching the sources of $(awk "$versions END { print taken }" <<<"$output")"
    output=$(apt-get "${options[@]}" source "$@" 2>&1) || sources_unavailable "$*" "$output"
}

# sources_unavailable PACKAGES WHY: says what failed and what to check. apt's own advice, to put deb-src entries in the
# system's list of sources, is wrong here, where they are derived and kept apart.
sources_unavailable() {
    local why
    why=$(grep -E '^(E:|W: Failed to fetch)' <<<"$2" || printf '%s\n' "$2")
    printf 'dev: the sources of %s could not be fetched from Debian:\n' "${1// / and }" >&2
    sed 's/^/    /' <<<"$why" >&2
    fail "they come from this machine's own Debian entries, with deb-src entries derived from them in $PWD/apt, so \
nothing in /etc/apt needs to change. Check that the machine reaches Debian (apt-get update does) and that any proxy \
set in http_proxy, https_proxy or apt's Acquire::http::Proxy answers, then run ./dev again."
}

# cross_build NAME SOURCE-FOLDER [CMAKE-OPTION...]
cross_build() {
    say "Building $1 for Windows"
    quietly cmake -S "$2" -B "objects/$1" -G Ninja --toolchain "$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF \
        -DCMAKE_INSTALL_PREFIX="$build/prefix" -DCMAKE_PREFIX_PATH="$build/prefix" "${@:3}"
    quietly cmake --build "objects/$1" --target install
}

# Changing how the libraries are built changes this, so that they are built anew.
libraries_recipe="flac libogg googletest, with Debian's updates, libFLAC's functions aligned to 64 bytes"

build_libraries() (
    [[ $(cat "$build/prefix/complete" 2>/dev/null) == "$libraries_recipe" ]] && return
    rm -rf "$build/third-party" "$build/prefix"
    mkdir -p "$build/third-party" "$build/prefix"
    cd "$build/third-party"
    fetch_sources flac libogg
    cross_build libogg libogg-*/
    # Aligned, its inner loops lie alike in every program that links it, so the plug-in's own size cannot make them
    # a few per cent slower, and the bench compares it with bare libFLAC fairly.
    cross_build libFLAC flac-*/ -DCMAKE_C_FLAGS=-falign-functions=64 -DBUILD_{PROGRAMS,EXAMPLES,DOCS}=OFF \
        -DINSTALL_MANPAGES=OFF
    cross_build GoogleTest /usr/src/googletest -DBUILD_GMOCK=OFF
    echo "$libraries_recipe" >"$build/prefix/complete"
)
