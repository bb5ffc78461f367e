/*
 * Parses IP addresses and ranges and settles which address a request is judged by. ParseIp brings
 * each address to one form, so an IPv4 client compares equal however its socket wrote it.
 * ParseCidr clears the bits past the prefix, which Contains counts on, and ClientAddress uses both
 * to walk the forwarding header.
 */
#include "scoreserver/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace scoreserver {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<IpAddress> ParseIp(std::string_view text) {
  // 45 is INET6_ADDRSTRLEN without its terminator.
  if (text.empty() || text.size() > 45) return std::nullopt;
  const std::string copy(text);
  // This also rejects an embedded zero byte, where inet_pton would stop reading and accept just
  // the front part.
  if (copy.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos) return std::nullopt;
  IpAddress out;
  if (copy.find(':') == std::string::npos) {
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) != 1) return std::nullopt;
    std::memcpy(out.bytes.data(), &v4, 4);
    return out;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return std::nullopt;
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(&v6, kMapped, 12) == 0) {
    std::memcpy(out.bytes.data(), reinterpret_cast<const unsigned char*>(&v6) + 12, 4);
    return out;
  }
  out.v6 = true;
  std::memcpy(out.bytes.data(), &v6, 16);
  return out;
}

std::optional<Cidr> ParseCidr(std::string_view text) {
  text = Trim(text);
  const std::size_t slash = text.find('/');
  const auto address = ParseIp(text.substr(0, slash));
  if (!address) return std::nullopt;
  const int max = address->v6 ? 128 : 32;
  int bits = max;
  if (slash != std::string_view::npos) {
    const std::string_view digits = text.substr(slash + 1);
    // Three digits at most keep std::stoi from throwing on overflow.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    bits = std::stoi(std::string(digits));
    if (bits > max) return std::nullopt;
  }
  Cidr out;
  out.base = *address;
  out.bits = bits;
  for (int i = 0; i < max / 8; ++i) {
    const int keep = std::max(0, std::min(8, bits - i * 8));
    out.base.bytes[std::size_t(i)] &= static_cast<unsigned char>(keep == 0 ? 0 : (0xff << (8 - keep)) & 0xff);
  }
  return out;
}

std::string ToText(const IpAddress& address) {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(address.v6 ? AF_INET6 : AF_INET, address.bytes.data(), text, sizeof text);
  return text;
}

bool Contains(const Cidr& range, const IpAddress& address) {
  if (range.base.v6 != address.v6) return false;
  // A prefix of 0 skips the loop and matches every address of the same family.
  for (int i = 0; i * 8 < range.bits; ++i) {
    const int keep = std::min(8, range.bits - i * 8);
    const unsigned char mask = static_cast<unsigned char>((0xff << (8 - keep)) & 0xff);
    if ((address.bytes[std::size_t(i)] & mask) != range.base.bytes[std::size_t(i)]) return false;
  }
  return true;
}

bool InAny(const std::vector<Cidr>& ranges, const IpAddress& address) {
  for (const Cidr& r : ranges)
    if (Contains(r, address)) return true;
  return false;
}

bool IsLoopback(const IpAddress& address) {
  if (!address.v6) return address.bytes[0] == 127;
  static const unsigned char kOne[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::memcmp(address.bytes.data(), kOne, 16) == 0;
}

std::optional<std::string> ClientAddress(const std::string& peer, const std::vector<std::string>& forwarded,
                                         const std::vector<Cidr>& trusted) {
  const auto from = ParseIp(peer);
  if (!from) return peer;  // not an IP socket (never for ours): as it is
  if (forwarded.empty() || !InAny(trusted, *from)) return ToText(*from);
  std::vector<std::string_view> entries;
  for (const std::string& header : forwarded) {
    std::string_view rest = header;
    while (true) {
      const std::size_t comma = rest.find(',');
      entries.push_back(Trim(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  std::optional<IpAddress> client;
  for (std::size_t i = entries.size(); i-- > 0;) {
    client = ParseIp(entries[i]);
    if (!client) return std::nullopt;
    if (!InAny(trusted, *client)) break;
  }
  // client is set here: forwarded is not empty, and each header adds at least one entry, even an
  // empty one.
  return ToText(*client);
}

}  // namespace scoreserver
