// A script's side of the port in a test: command lines sent as rx sends them, then the
// wait the event loop would do, so that the port reads them before the next pass.
#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <initializer_list>
#include <string>

#include "platform/exec.h"
#include "platform/rexx.h"

inline void PostToPort(RexxContext *port, int script, std::initializer_list<std::string> lines)
{
    for (const std::string &line : lines) {
        const std::string frame = RexxEncodeCommand(line);
        EXPECT_EQ(send(script, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size())) << line;
    }
    // The signal left from the last command would end the wait before the socket is read.
    SetSignal(0, ARexxSignalMask(port));
    ARexxHandleSignals(port, Wait(ARexxSignalMask(port)));
}
