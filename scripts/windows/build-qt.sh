#!/usr/bin/env bash
# build-qt.sh PREFIX [--core]: builds Qt 6.4.2 for 64-bit Windows (MinGW-w64) into PREFIX,
# unless PREFIX already holds a finished build of the same recipe. With --core only Qt Core and
# Qt Serial Port are built (about a quarter of the time): enough for ostrel-cli.exe.
#
# qtbase comes from Debian's own source package of the release this machine has (with Debian's
# patches), fetched with apt's ordinary client through a private source list derived from the
# machine's own entries; the machine's apt configuration is left as it is. Qt Serial Port, which
# Debian does not serve as source, is the same release taken from Qt's public repository, kept in
# third_party/ with its licence texts.
#
# The build: Core, Gui, Widgets, Network and the Windows platform and style plugins, as DLLs. Qt
# offers the MinGW runtime linked statically only into a static Qt, so the runtime's three DLLs
# go beside Qt's, one copy for the whole process.
set -euo pipefail

prefix=${1:?usage: build-qt.sh PREFIX [--core]}
flavour=full
if [ "${2:-}" = --core ]; then flavour=core; fi
here=$(cd "$(dirname "$0")/../.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
serialport_tarball=$here/third_party/qtserialport-6.4.2.tar.xz
jobs=${JOBS:-$(nproc)}

# A cached build of another recipe is rebuilt: change this line with anything that changes the
# result.
recipe="qt 6.4.2 mingw-w64 recipe 2 $flavour"
if [ -f "$prefix/.ostrel-recipe" ] && [ "$(cat "$prefix/.ostrel-recipe")" = "$recipe" ]; then
    echo "build-qt: Qt for Windows is in $prefix already"
    exit 0
fi

work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"

say() { echo "build-qt: $* ($(date +%T))"; }

# A private apt state that knows Debian's source entries of this machine's suites.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Only Debian's own stanzas, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
        "$f" >"$apt_dir/sources/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list | grep debian \
        >"$apt_dir/sources/from-sources-list.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceParts=$apt_dir/sources" -o Dir::Etc::SourceList=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root)
say "fetching qtbase's source"
apt-get "${apt_opts[@]}" -qq update
version=$(dpkg-query -W -f '${Version}' qt6-base-dev)
apt-get "${apt_opts[@]}" -qq source --download-only "qt6-base=$version"
# With Debian's patches: the security fixes of the release among them.
dpkg-source -x qt6-base_*.dsc qtbase >/dev/null
# Qt 6.4.2's Windows platform plugin asks for dynamic OpenGL even where OpenGL is off, and for
# the DirectWrite font database, which Qt Gui builds only with Direct2D.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    qtbase/src/plugins/platforms/windows/qwindowswindow.cpp
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    qtbase/src/plugins/platforms/windows/qwindowsintegration.cpp
say "configuring qtbase $version ($flavour)"
parts=()
if [ "$flavour" = core ]; then
    parts=(-DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF)
fi
mkdir -p build-base
cmake -S qtbase -B build-base -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_zstd=OFF "${parts[@]}" \
    >configure-base.log 2>&1 || { tail -40 configure-base.log; exit 1; }
say "building qtbase"
cmake --build build-base --parallel "$jobs" >build-base.log 2>&1 || { tail -40 build-base.log; exit 1; }
cmake --install build-base >/dev/null

say "building Qt Serial Port"
tar -xf "$serialport_tarball"
cmake -S qtserialport-everywhere-src-6.4.2 -B build-serialport -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    >configure-serialport.log 2>&1 || { tail -40 configure-serialport.log; exit 1; }
cmake --build build-serialport --parallel "$jobs" >build-serialport.log 2>&1 ||
    { tail -40 build-serialport.log; exit 1; }
cmake --install build-serialport >/dev/null

# Licence texts go with the DLLs.
mkdir -p "$prefix/licenses/qtbase" "$prefix/licenses/qtserialport"
cp qtbase/LICENSES/* "$prefix/licenses/qtbase/" 2>/dev/null || cp qtbase/LICENSE.* "$prefix/licenses/qtbase/"
cp qtserialport-everywhere-src-6.4.2/LICENSES/* "$prefix/licenses/qtserialport/" 2>/dev/null ||
    cp qtserialport-everywhere-src-6.4.2/LICENSE.* "$prefix/licenses/qtserialport/"
echo "$version" >"$prefix/.ostrel-qtbase-version"
echo "$recipe" >"$prefix/.ostrel-recipe"
rm -rf "$work"
say "Qt for Windows is in $prefix"
