#pragma once
// What every benchmark shares: "--json FILE" and "--name VALUE" options taken
// out of the command line (the rest stays positional), medians, and the
// figures written as one flat JSON object so runs can be compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Args {
 public:
  Args(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a.rfind("--", 0) == 0 && i + 1 < argc) {
        options_.emplace_back(a.substr(2), argv[++i]);
      } else {
        positional_.push_back(a);
      }
    }
  }
  std::string Option(const std::string& name, const std::string& fallback = {}) const {
    for (const auto& [k, v] : options_)
      if (k == name) return v;
    return fallback;
  }
  int Int(std::size_t position, int fallback, int least = 1) const {
    return position < positional_.size() ? std::max(least, std::atoi(positional_[position].c_str())) : fallback;
  }
  double Real(std::size_t position, double fallback) const {
    return position < positional_.size() ? std::atof(positional_[position].c_str()) : fallback;
  }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positional_;
};

// Figures in the order added; numbers as numbers, the rest as strings.
class Figures {
 public:
  void Add(const std::string& name, double value) { fields_.emplace_back(name, Number(value)); }
  void Add(const std::string& name, const std::string& value) { fields_.emplace_back(name, Quoted(value)); }
  // Writes nothing without a path; false when the file can't be written.
  bool Write(const std::string& path) const {
    if (path.empty()) return true;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
    std::fputs("{\n", f);
    for (std::size_t i = 0; i < fields_.size(); ++i)
      std::fprintf(f, "  %s: %s%s\n", Quoted(fields_[i].first).c_str(), fields_[i].second.c_str(),
                   i + 1 < fields_.size() ? "," : "");
    std::fputs("}\n", f);
    return std::fclose(f) == 0;
  }

 private:
  static std::string Number(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
  }
  static std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
  }
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace bench
