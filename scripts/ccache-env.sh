# Sourced by the build scripts: compile through ccache when it is installed,
# with paths taken relative to the checkout so that a fresh clone in another
# folder finds what an earlier build compiled.
compiler_launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
  # The precompiled headers (cmake/PrecompiledHeaders.cmake) are cached too, and
  # the compiles that use them hit: the header is made anew in each build
  # folder, so its time stamps are always fresh.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
