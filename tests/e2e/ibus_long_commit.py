#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An input method engine for IBus that commits one very long text: F12 commits SIZE times ★ (3 bytes of
# UTF-8 each) at once, as a hostile or broken input method might; every other key passes on. It makes
# itself IBus's engine and prints "ready", "focused" when an input context gets the focus (keys reach it
# from then on), and "committed BYTES" after each commit.
# Usage: ibus_long_commit.py SIZE   (run inside the IBus session, with its D-Bus session bus)
import sys
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, GObject, IBus  # noqa: E402

SIZE = int(sys.argv[1])
NAME = "kivrel-long-commit"


class LongCommit(IBus.Engine):
    __gtype_name__ = "KivrelLongCommit"

    def do_focus_in(self):
        print("focused", flush=True)

    def do_process_key_event(self, keyval, keycode, state):
        if state & IBus.ModifierType.RELEASE_MASK or keyval != IBus.KEY_F12:
            return False
        text = "\u2605" * SIZE
        self.commit_text(IBus.Text.new_from_string(text))
        print("committed", len(text.encode()), flush=True)
        return True


def main():
    IBus.init()
    bus = IBus.Bus()
    context = GLib.MainContext.default()
    for _ in range(200):   # the daemon may still be starting: the bus connects once its address is known
        if bus.is_connected():
            break
        context.iteration(False)
        time.sleep(0.05)
    else:
        print("no IBus to connect to", file=sys.stderr)
        return 1
    factory = IBus.Factory.new(bus.get_connection())
    factory.add_engine(NAME, GObject.type_from_name("KivrelLongCommit"))
    component = IBus.Component(name="org.kivrel.LongCommit", description="long commit", version="1",
                               license="MIT", author="kivrel tests", homepage="", command_line="",
                               textdomain="")
    component.add_engine(IBus.EngineDesc(name=NAME, longname="long commit", description="", language="ja",
                                         license="MIT", author="kivrel tests", icon="", layout="us"))
    bus.register_component(component)
    loop = GLib.MainLoop()

    # The daemon makes the engine through this process's factory: the request must not block the loop.
    def taken(source, result, data):
        if bus.set_global_engine_async_finish(result):
            print("ready", flush=True)
        else:
            print("IBus did not take the engine", file=sys.stderr)
            loop.quit()

    bus.set_global_engine_async(NAME, -1, None, taken, None)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
