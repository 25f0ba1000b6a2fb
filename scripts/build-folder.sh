# Sourced by build.sh and run.sh, in the source tree's top folder: the build folder they use
# when none is given. It is build/ in the tree, or, when the tree cannot be written (a read-only
# checkout), the same name in the user's cache folder, so that nothing is written into the tree.
default_build_dir() {
    if [ -w . ] && { [ ! -e build ] || [ -w build ]; }; then
        echo build
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-programmer/build"
    fi
}
