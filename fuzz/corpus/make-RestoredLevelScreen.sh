#!/usr/bin/env bash
# Writes the seed files of the restored level screen's fuzz target from level1.xml, level 1's
# "save.dat" as Control+S wrote it a few seconds into the day (kept as UTF-8 text): the same
# bytes in UTF-16 with the byte-order mark, as the game writes them; the day with three money
# parts at the billion a restore allows each; and a day with its figures at their ends.
set -euo pipefail
cd "$(dirname "$0")/RestoredLevelScreen"
python3 - <<'PY'
import re
text = open('level1.xml', encoding='utf-8').read()
open('level1-utf16.dat', 'wb').write(
    b'\xff\xfe' + text.replace('\n', '\r\n').encode('utf-16-le'))
money = '<Money Value="1000000000;1000000000;1000000000;0;0;0" />'
open('level1-billions.xml', 'w').write(re.sub(r'<Money Value="[^"]*" />', money, text, 1))
ends = re.sub(r'<Money Value="[^"]*" />',
              '<Money Value="-2147483648;2147483647;-1;4000000000;-1000000000;nan" />', text, 1)
ends = re.sub(r'<ElapsedTime Value="[^"]*" />', '<ElapsedTime Value="2147483647" />', ends)
ends = re.sub(r'<Hearts Value="[^"]*" />', '<Hearts Value="1e38" />', ends, 1)
ends = ends.replace('<WasClosed Value="0" />', '<WasClosed Value="1" />')
open('level1-ends.xml', 'w').write(ends)
PY
