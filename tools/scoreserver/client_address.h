#pragma once
// Who a request is from: the socket's address, or, on a connection from a
// trusted proxy (--trusted-proxy CIDR), the address that proxy put in
// X-Forwarded-For. Only such a connection may name a client; any other
// client that sends the header is judged by its own address.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoreserver {

struct IpAddress {
  bool v6 = false;  // IPv4 is kept as 4 bytes; "::ffff:a.b.c.d" counts as IPv4
  std::array<unsigned char, 16> bytes{};
};

struct Cidr {
  IpAddress base;  // the bits past the prefix are zero
  int bits = 0;
};

// A bare numeric address, nothing around it (no port, no brackets, no
// spaces); nullopt otherwise.
std::optional<IpAddress> ParseIp(std::string_view text);
// "10.0.0.0/8", "192.0.2.7" (one address), "fd00::/8"; nullopt when it is
// not that form or the prefix is too long for the family.
std::optional<Cidr> ParseCidr(std::string_view text);
// The usual text form ("192.0.2.7", "2001:db8::1").
std::string ToText(const IpAddress& address);
bool Contains(const Cidr& range, const IpAddress& address);
bool InAny(const std::vector<Cidr>& ranges, const IpAddress& address);
bool IsLoopback(const IpAddress& address);

// The client's address. peer is the socket's (text form); forwarded holds
// the X-Forwarded-For header values in the order they came. When peer is a
// trusted proxy and the header is there, the entries are read from the
// right, past every trusted proxy, and the first other one is the client
// (or the leftmost, when all are trusted). nullopt when an entry that must
// be read does not parse (an empty one too): the request is refused.
std::optional<std::string> ClientAddress(const std::string& peer, const std::vector<std::string>& forwarded,
                                         const std::vector<Cidr>& trusted);

}  // namespace scoreserver
