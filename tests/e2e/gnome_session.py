#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A test tool for the end-to-end scripts: drives a headless GNOME Shell over its session bus, for the
# whole script. Input goes through mutter's remote-desktop interface (a session of its own), screenshots
# through the Shell's screenshot interface (which answers only some bus names: this tool takes
# org.gnome.Screenshot's), the monitor's scale through mutter's display configuration. Commands on stdin:
#   move X Y        the pointer to (X, Y) in points (from the top left corner, by one relative step;
#                   mutter moves such a pointer by points of the monitor's scale)
#   down | up       the left button
#   key CODE...     each evdev key code pressed and released in turn
#   shot FILE       the whole screen into FILE (PNG), without the cursor; "shot FILE cursor" with it
#   scale S         the monitor's scale (temporarily, as the settings panel does)
# Answers "ok" (or "error: ...") for each.
import sys

import dbus

BTN_LEFT = 0x110


def main():
    bus = dbus.SessionBus()
    bus.request_name('org.gnome.Screenshot')
    desktop = bus.get_object('org.gnome.Mutter.RemoteDesktop', '/org/gnome/Mutter/RemoteDesktop')
    path = desktop.CreateSession(dbus_interface='org.gnome.Mutter.RemoteDesktop')
    session = dbus.Interface(bus.get_object('org.gnome.Mutter.RemoteDesktop', path),
                             'org.gnome.Mutter.RemoteDesktop.Session')
    session.Start()
    shell = dbus.Interface(bus.get_object('org.gnome.Shell.Screenshot', '/org/gnome/Shell/Screenshot'),
                           'org.gnome.Shell.Screenshot')
    config = dbus.Interface(bus.get_object('org.gnome.Mutter.DisplayConfig', '/org/gnome/Mutter/DisplayConfig'),
                            'org.gnome.Mutter.DisplayConfig')
    print('ready', flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            if words[0] == 'move':
                # The top left corner is exact whatever the pointer did before; from there, one step.
                session.NotifyPointerMotionRelative(-100000.0, -100000.0)
                session.NotifyPointerMotionRelative(float(words[1]), float(words[2]))
            elif words[0] in ('down', 'up'):
                session.NotifyPointerButton(BTN_LEFT, words[0] == 'down')
            elif words[0] == 'key':
                for code in words[1:]:
                    session.NotifyKeyboardKeycode(int(code), True)
                    session.NotifyKeyboardKeycode(int(code), False)
            elif words[0] == 'shot':
                ok, _ = shell.Screenshot(len(words) > 2, False, words[1])
                if not ok:
                    raise RuntimeError('the Shell took no screenshot')
            elif words[0] == 'scale':
                serial, monitors, _, _ = config.GetCurrentState()
                connector = monitors[0][0][0]
                mode = next(m[0] for m in monitors[0][1] if m[6].get('is-current'))
                config.ApplyMonitorsConfig(serial, 1, [(0, 0, float(words[1]), 0, True, [(connector, mode, {})])], {})
            else:
                raise RuntimeError('unknown command')
            print('ok', flush=True)
        except Exception as e:   # the script reads the answer; the tool goes on
            print('error: %s: %s' % (line.strip(), e), flush=True)
    session.Stop()


if __name__ == '__main__':
    main()
