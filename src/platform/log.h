#pragma once
// Engine log. Messages go to stderr unless a sink is installed (tests capture
// them to assert on warnings and errors).
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, std::string_view)>;

void Write(Level level, std::string_view message);
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warning(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

// Installs a sink and returns the previous one; an empty sink restores stderr.
Sink SetSink(Sink sink);
// Info messages are dropped unless verbose (warnings and errors always pass).
void SetVerbose(bool verbose);

}  // namespace eng::log
