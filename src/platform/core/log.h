#pragma once
// The game's one log: a message with its level goes to a sink, by default
// SDL's log on the standard error stream. Tests swap the sink to read it.
#include <functional>
#include <string>

namespace plat {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, const std::string& text);

using LogSink = std::function<void(LogLevel level, const std::string& text)>;
// Replaces the sink; an empty one restores the default. Returns the old one.
LogSink SetLogSink(LogSink sink);

}  // namespace plat
