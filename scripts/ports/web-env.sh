# Settings every emscripten step needs on this Node (20): Debian's emscripten
# looks for its JavaScript packages in Node's global folder, and the
# experimental fetch of Node 20 trips emscripten's own environment check.
# Sourced, not run.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
case " ${NODE_OPTIONS:-} " in
  *" --no-experimental-fetch "*) ;;
  *) export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch" ;;
esac
