#pragma once

#include <string>
#include <string_view>

// The TDS pre-login exchange, without the sockets: what a client sends first, before any
// login, and whether what came back is a server's answer to it.
namespace platform::prelogin {

// A PRELOGIN packet (type 0x12) asking for no encryption, with a version and the end of
// its options: nothing in it names a login or a password.
std::string Request();

// The length a TDS packet's header gives for the whole packet, once its first 8 bytes are
// there; 0 when they are no TDS packet header.
std::size_t PacketLength(std::string_view header);

// Whether the bytes received so far may begin an answer: a tabular result's type, and once
// the header is there, a length in it.
bool MayBeAnswer(std::string_view start);

// Whether the bytes are one whole answer to the request: a tabular result packet (type 0x04)
// of the length its header gives, whose payload is a pre-login option table with the
// server's version, each option inside the payload, ended by 0xFF.
bool IsAnswer(std::string_view packet);

} // namespace platform::prelogin
