// SPDX-License-Identifier: MIT
// Switching the desktop's input method on (see sdl_input_method_on.h).
#include "platform/display/sdl/sdl_input_method_on.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/sdl/sdl_dbus.h"

namespace display::sdlime {

namespace {

using TClock = std::chrono::steady_clock;
// The calls are made off the event loop (sdl_input_method_attempt.h), so they may wait as long as an input
// method still starting takes to answer: Fcitx 5 loading its engines answers nothing for seconds.
constexpr int ANSWER_MS = 10000;
constexpr auto ALL_ANSWERS = std::chrono::seconds(20);

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool FcitxChosen() {
    const std::string module = Env("SDL_IM_MODULE");
    if (!module.empty()) return module == "fcitx";
    return Env("XMODIFIERS").find("@im=fcitx") != std::string::npos;
}

// IBus's own bus: IBUS_ADDRESS, else the address IBus writes for this display under the user's
// configuration folder, in a file named by the machine id, the host and the display number.
std::string IbusAddress() {
    if (std::string address = Env("IBUS_ADDRESS"); !address.empty()) return address;
    std::string display = Env("DISPLAY");
    if (display.empty()) display = ":0.0";
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return "";
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host.empty()) host = Env("XDG_SESSION_TYPE") == "wayland" ? "unix-wayland" : "unix";
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = Env("HOME");
        if (home.empty()) return "";
        config = home + "/.config";
    }
    const std::string machine = sdldbus::MachineId();
    if (machine.empty()) return "";
    std::ifstream file(config + "/ibus/bus/" + machine + "-" + host + "-" + number);
    const std::string key = "IBUS_ADDRESS=";
    for (std::string line; std::getline(file, line);)
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return "";
}

// The child nodes an introspection answer names (<node name="..."/>).
std::vector<std::string> ChildNodes(const std::string& xml) {
    std::vector<std::string> nodes;
    const std::string mark = "<node name=\"";
    for (size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark, at)) {
        at += mark.size();
        const size_t end = xml.find('"', at);
        if (end == std::string::npos) break;
        nodes.push_back(xml.substr(at, end - at));
    }
    return nodes;
}

// The objects of a service that are IBus engines, found by walking its object tree from the root (each
// engine names its own place: mozc's are under /org/freedesktop/IBus/Engine, anthy's under /com/redhat).
// Each question waits ANSWER_MS at most, and all of them together ALL_ANSWERS.
std::vector<std::string> EnginesOf(sdldbus::TBus& bus, const std::string& service, TClock::time_point until) {
    constexpr int MOST_OBJECTS = 64;
    std::vector<std::string> engines, paths{"/"};
    for (size_t next = 0; next < paths.size() && next < MOST_OBJECTS && TClock::now() < until; ++next) {
        const std::string path = paths[next];
        std::vector<std::string> xml;
        if (!bus.Call(service, path, "org.freedesktop.DBus.Introspectable", "Introspect", {}, {}, &xml,
                      ANSWER_MS) ||
            xml.empty())
            continue;
        if (xml.front().find("<interface name=\"org.freedesktop.IBus.Engine\">") != std::string::npos)
            engines.push_back(path);
        for (const std::string& node : ChildNodes(xml.front()))
            paths.push_back(path == "/" ? "/" + node : path + "/" + node);
    }
    return engines;
}

// Every engine on IBus's bus (normally one: the global engine's, which follows the focused context)
// gets its hiragana mode activated.
TSwitch IbusOn() {
    const std::unique_ptr<sdldbus::TBus> bus = sdldbus::TBus::AtAddress(IbusAddress());
    if (!bus) return TSwitch::Impossible;
    const TClock::time_point until = TClock::now() + ALL_ANSWERS;
    std::vector<std::string> names;
    if (!bus->Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", {}, {},
                   &names, ANSWER_MS))
        return TSwitch::Impossible;
    constexpr unsigned PROP_STATE_CHECKED = 1;
    bool asked = false;
    for (const std::string& name : names) {
        if (name.empty() || name[0] == ':' || name == "org.freedesktop.DBus" || name == "org.freedesktop.IBus")
            continue;
        for (const std::string& engine : EnginesOf(*bus, name, until))
            asked = bus->Call(name, engine, "org.freedesktop.IBus.Engine", "PropertyActivate",
                              {"InputMode.Hiragana"}, {PROP_STATE_CHECKED}, nullptr, ANSWER_MS) ||
                    asked;
    }
    return asked ? TSwitch::Done : TSwitch::NotYet;
}

// The program's name as SDL gives it to Fcitx for its input context: its executable's file name.
std::string ProgramName() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string exe(path, static_cast<size_t>(n));
    return exe.substr(exe.rfind('/') + 1);
}

// Activate acts on the most recently focused context. Fcitx hears of the focus from SDL on SDL's own
// connection, so it may not have it yet: the controller's report of its contexts must first show this
// program's as focused (a report without program names is taken as it comes).
TSwitch FcitxOn() {
    const std::unique_ptr<sdldbus::TBus> bus = sdldbus::TBus::Session();
    if (!bus) return TSwitch::Impossible;
    const std::string service = "org.fcitx.Fcitx5", path = "/controller",
                      controller = "org.fcitx.Fcitx.Controller1";
    std::vector<std::string> report;
    if (!bus->Call(service, path, controller, "DebugInfo", {}, {}, &report, ANSWER_MS)) return TSwitch::Impossible;
    if (!report.empty() && report.front().find(" program:") != std::string::npos) {
        const std::string ours = " program:" + ProgramName() + " ";
        bool focused = false;
        std::istringstream lines(report.front());
        for (std::string line; std::getline(lines, line);)
            focused =
                focused || (line.find(ours) != std::string::npos && line.find(" focus:1") != std::string::npos);
        if (!focused) return TSwitch::NotYet;
    }
    return bus->Call(service, path, controller, "Activate", {}, {}, nullptr, ANSWER_MS) ? TSwitch::Done
                                                                                        : TSwitch::Impossible;
}

}   // namespace

TSwitch SwitchInputMethodOn() { return FcitxChosen() ? FcitxOn() : IbusOn(); }

}   // namespace display::sdlime
