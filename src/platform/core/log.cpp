/*
 * Keeps the current sink in a function-local static, so a message logged during static
 * initialisation finds it constructed; while the sink is empty, messages go to SDL.
 */
#include "platform/core/log.h"

#include <SDL_log.h>

#include <utility>

namespace plat {

namespace {

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

SDL_LogPriority Priority(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return SDL_LOG_PRIORITY_INFO;
    case LogLevel::Warning:
      return SDL_LOG_PRIORITY_WARN;
    case LogLevel::Error:
      break;
  }
  return SDL_LOG_PRIORITY_ERROR;
}

}  // namespace

void Log(LogLevel level, const std::string& text) {
  // The "%s" on the SDL path keeps percent signs in text from being read as format directives.
  if (const LogSink& sink = Sink()) sink(level, text);
  else SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, Priority(level), "%s", text.c_str());
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace plat
