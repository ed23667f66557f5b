#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that includes point down only: each folder of the program and the platform may include its own
# files and those of the folders below it, never one above (app -> canvas -> panel -> framework ->
# controls -> user -> gdi; model below the program; the controls know only the window core's public
# headers; the window layer knows the display interface, not a display). Prints
# every include that points the wrong way and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The window core's public headers: all the controls may use of it (its state and internals stay its own).
core_public=$(printf 'platform/user/%s ' user.h resources.h dialog_template.h text_fields.h cp932_text.h \
    encoding.h input_method.h system_classes.h test_hooks.h)

# folder: the include prefixes its files may use (a prefix ending in / is a folder, else one file)
rules=(
    "model/:model/"
    "platform/gdi/:platform/gdi/ platform/types.h"
    "platform/cp932/:platform/cp932/"
    "platform/display/display.h:platform/gdi/ platform/types.h"
    "platform/display/headless/:platform/display/display.h platform/display/headless/ platform/gdi/ platform/types.h"
    "platform/display/sdl/:platform/display/display.h platform/display/sdl/ platform/gdi/ platform/types.h"
    "platform/display/web/:platform/display/display.h platform/display/web/ platform/gdi/ platform/cp932/ platform/types.h"
    "platform/user/:platform/user/ platform/display/display.h platform/gdi/ platform/cp932/ platform/types.h"
    "platform/controls/:platform/controls/ $core_public platform/gdi/ platform/types.h"
    "platform/framework/:platform/framework/ platform/controls/ platform/user/ platform/gdi/ platform/types.h"
    "panel/:panel/ platform/framework/ platform/controls/ platform/user/ platform/gdi/ platform/types.h model/"
    "canvas/:canvas/ panel/ platform/framework/ platform/controls/ platform/user/ platform/gdi/ platform/types.h model/"
    "app/resources/:app/resources/ platform/controls/ platform/user/ platform/gdi/ platform/types.h"
    "app/:app/ canvas/ panel/ platform/ model/"
)

bad=0
for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    allowed=${rule#*:}
    if [[ $folder == */ ]]; then
        files=$(find "$folder" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort)
    else
        files=$folder
    fi
    for file in $files; do
        while IFS= read -r included; do
            ok=0
            for prefix in $allowed; do
                if [[ $prefix == */ && $included == "$prefix"* ]] || [[ $included == "$prefix" ]]; then ok=1; fi
            done
            if [ "$ok" = 0 ]; then
                echo "check_layers: $file includes $included, which lies above it or beside it"
                bad=1
            fi
        done < <(sed -n 's/^#include "\([^"]*\/[^"]*\)".*/\1/p' "$file")
    done
done
[ "$bad" = 0 ] && echo "check_layers: every include points down"
exit "$bad"
