// SPDX-License-Identifier: MIT
// The few D-Bus calls the desktop display makes itself (switching the input method on), through libdbus
// opened at run time, as SDL opens it: a private connection to a bus, and method calls that wait a
// bounded time for their answer. Nothing links against libdbus; without it every call fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace display::sdldbus {

class TBus {
public:
    // A private connection to the session bus, or to the bus at a D-Bus address; null when none answers.
    static std::unique_ptr<TBus> Session();
    static std::unique_ptr<TBus> AtAddress(const std::string& address);
    ~TBus();

    // A method call with string and unsigned arguments (in that order), waiting at most timeoutMs. The
    // answer's first argument, when it is a string or an array of strings, is put in strings.
    bool Call(const std::string& service, const std::string& path, const std::string& interface,
              const std::string& method, const std::vector<std::string>& stringArgs = {},
              const std::vector<unsigned>& unsignedArgs = {}, std::vector<std::string>* strings = nullptr,
              int timeoutMs = 500);

private:
    explicit TBus(void* connection) : connection(connection) {}
    void* connection;
};

// The local machine's D-Bus id (as libdbus reads it), or empty.
std::string MachineId();

}   // namespace display::sdldbus
