/*
 * Tests NotInheritedSocket, which returns a socket that the programs it starts cannot inherit.
 * Called with only a family and type, it must take WSA_FLAG_NO_HANDLE_INHERIT directly. Called
 * with RefusingTheFlag as the function that makes the socket, it meets a refusal of the flag. The
 * flags each call passed, kept in calls, show whether it tried again without the flag. SetUp
 * starts Winsock and resets both globals for each test.
 */
#include "platform/win32/NotInheritedSocket.h"

#include "platform/Sockets.h"

#include <gtest/gtest.h>

#include <system_error>
#include <vector>

namespace {

using platform::win32::NotInheritedSocket;

// The owner closes the socket when the scope ends, even when an ASSERT below returns early.
platform::OwnedSocket Owned(SOCKET socket) {
    return platform::OwnedSocket(static_cast<platform::SocketHandle>(socket));
}

constexpr DWORD withFlag = WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT;
constexpr DWORD withoutFlag = WSA_FLAG_OVERLAPPED;

// The flags of each call, and the error a Windows before 7 SP1 gives for the flag.
std::vector<DWORD> calls;
int refusal = WSAEINVAL;

// Records the flags of each call. It fails any call that asks for the no-inherit flag with the
// error held in refusal; any other call goes to the real WSASocketW.
SOCKET WSAAPI RefusingTheFlag(int family, int type, int protocol, LPWSAPROTOCOL_INFOW info,
                              GROUP group, DWORD flags) {
    calls.push_back(flags);
    if ((flags & WSA_FLAG_NO_HANDLE_INHERIT) != 0) {
        ::WSASetLastError(refusal);
        return INVALID_SOCKET;
    }
    return ::WSASocketW(family, type, protocol, info, group, flags);
}

bool Inheritable(SOCKET socket) {
    DWORD flags = 0;
    // A SOCKET is cast to HANDLE here so that GetHandleInformation can read its inherit bit.
    // EXPECT rather than ASSERT lets the test go on when this fails.
    EXPECT_TRUE(::GetHandleInformation(reinterpret_cast<HANDLE>(socket), &flags));
    return (flags & HANDLE_FLAG_INHERIT) != 0;
}

class NotInheritedSocketTest : public testing::Test {
protected:
    void SetUp() override {
        WSADATA data{};
        ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
        // calls and refusal are globals, so each test clears them to see only its own calls.
        calls.clear();
        refusal = WSAEINVAL;
    }
    void TearDown() override { ::WSACleanup(); }
};

TEST_F(NotInheritedSocketTest, TakesTheFlagWhereWindowsHasIt) {
    const SOCKET socket = NotInheritedSocket(AF_INET, SOCK_STREAM);
    const platform::OwnedSocket owner = Owned(socket);
    ASSERT_NE(socket, INVALID_SOCKET);
    EXPECT_FALSE(Inheritable(socket));
}

// A socket made without the flag is inheritable: the mark is what keeps it from the programs
// this one starts. Marked, it still serves.
TEST_F(NotInheritedSocketTest, WhereTheFlagIsRefusedTheSocketIsMarkedNotInheritable) {
    const SOCKET plain = ::WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, withoutFlag);
    {
        const platform::OwnedSocket owner = Owned(plain);
        ASSERT_NE(plain, INVALID_SOCKET);
        EXPECT_TRUE(Inheritable(plain));
    }

    // Both socket types must come out unmarked for inheritance, and binding each to loopback port
    // 0 shows the marked socket still works.
    for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
        SCOPED_TRACE(type == SOCK_STREAM ? "stream" : "datagram");
        const SOCKET socket = NotInheritedSocket(AF_INET, type, RefusingTheFlag);
        const platform::OwnedSocket owner = Owned(socket);
        ASSERT_NE(socket, INVALID_SOCKET);
        EXPECT_FALSE(Inheritable(socket));
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    }
    // Two calls per type, first with the flag and then without, so four in all for stream and
    // datagram.
    EXPECT_EQ(calls, (std::vector<DWORD>{withFlag, withoutFlag, withFlag, withoutFlag}));
}

// Any other refusal is the socket's own failure: reported, not tried again without the flag.
TEST_F(NotInheritedSocketTest, AnotherRefusalIsReported) {
    refusal = WSAEAFNOSUPPORT;
    try {
        NotInheritedSocket(AF_INET, SOCK_STREAM, RefusingTheFlag);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), WSAEAFNOSUPPORT);
        EXPECT_EQ(std::string(error.what()).rfind("socket", 0), 0u) << error.what();
    }
    // A single call: WSAEAFNOSUPPORT is reported without a second try.
    EXPECT_EQ(calls, std::vector<DWORD>{withFlag});
}

} // namespace
