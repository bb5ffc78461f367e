# Settings every emscripten step needs on this Node (20): Debian's emscripten
# looks for its JavaScript packages in Node's global folder, and the
# experimental fetch of Node 20 trips emscripten's own environment check.
# Sourced, not run.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
case " ${NODE_OPTIONS:-} " in
  *" --no-experimental-fetch "*) ;;
  *) export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch" ;;
esac
# Debian's emcc runs "python3" from PATH: the system's own, not a version
# manager's shim, which costs a shell or two on each of thousands of calls.
if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
  export EMSDK_PYTHON=/usr/bin/python3
fi
