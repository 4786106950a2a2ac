#pragma once

#include <winsock2.h>

namespace platform::win32 {

// A socket no program this one starts inherits, so that none keeps its port open.
// WSA_FLAG_NO_HANDLE_INHERIT where Windows takes it (7 SP1 on); where it refuses the flag as
// invalid, the socket is made without it and then marked, as a handle, not inheritable.
// Throws std::system_error naming the call that failed.
using MakeSocket = SOCKET(WSAAPI*)(int family, int type, int protocol, LPWSAPROTOCOL_INFOW info,
                                   GROUP group, DWORD flags);
SOCKET NotInheritedSocket(int family, int type, MakeSocket make = ::WSASocketW);

} // namespace platform::win32
