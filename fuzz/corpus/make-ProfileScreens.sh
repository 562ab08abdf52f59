#!/usr/bin/env bash
# Writes the seed files of the profile screens' fuzz target: profile files whose first player
# the screens read. A new player, a player in act 2 with stats lines, purchases and awards (as
# the game saves them, UTF-16 with the byte-order mark), a player at the last level, and
# players whose values a hand edit took out of range: a name of 60,000 letters, volumes that
# are no number, award view states no award has, levels and stats at the ends of the int,
# values of another type than the game writes.
set -euo pipefail
mkdir -p "$(dirname "$0")/ProfileScreens"
cd "$(dirname "$0")/ProfileScreens"
python3 - <<'PY'
def profile(name, values):
    lines = ''.join('\t\t\t<%s Name="%s" Value="%s" />\r\n' % v for v in values)
    return ('<?xml version="1.0"?>\r\n<Profiles>\r\n\t<Profile Name="%s" Active="true">\r\n'
            '\t\t<Parameters>\r\n%s\t\t</Parameters>\r\n\t</Profile>\r\n</Profiles>\r\n'
            % (name, lines))

def write(file, text, utf16=False):
    data = b'\xff\xfe' + text.encode('utf-16-le') if utf16 else text.encode('utf-8')
    open(file, 'wb').write(data)

quiet = [('bool', 'ShowTutorialOn', 'false')]
write('new-player.dat', profile('Mia', [('int', 'PlayerDifficulty', '1')]), True)
write('act-two.dat', profile('Anna', quiet + [
    ('int', 'LevelIndex', '15'), ('int', 'MaxUnlockedLevelIndex', '14'),
    ('int', 'LastCompletedLevelIndex', '14'), ('int', 'S2_LevelIndex', '3'),
    ('string', 'Level12Stats', '410;180000;33'), ('string', 'Level13Stats', '650;175000;41'),
    ('string', 'Level14Stats', '300;190000;12'),
    ('string', 'Level14Locations', 'DancePad3;DancePad1'), ('string', 'Level14Env', 'Up1;Up1_1'),
    ('float', 'SoundVolume', '80.000000'), ('float', 'MusicVolume', '20.000000'),
    ('string', 'AchievementsProgress', '0;3;2;0;0;0;0;0;0;0;0;0;0;0;4;0;2'),
    ('string', 'AchievementsViewState', '0;2;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0')]), True)
write('last-level.dat', profile('Zoe', quiet + [
    ('int', 'LevelIndex', '43'), ('int', 'MaxUnlockedLevelIndex', '42'),
    ('int', 'LastCompletedLevelIndex', '42'), ('bool', 'ShowFinalCredits', 'false')]))
write('long-name.dat', profile('W' * 60000, quiet))
write('no-number-volumes.dat', profile('Nan', quiet + [
    ('float', 'SoundVolume', 'nan'), ('float', 'MusicVolume', '-inf'),
    ('bool', 'SoundOn', 'true'), ('bool', 'MusicOn', 'true')]))
write('award-states.dat', profile('Awa', quiet + [
    ('string', 'AchievementsViewState', '7;-3;2147483647;1e300;nan;x;;3'),
    ('string', 'AchievementsProgress', '-1;99999999999;1e9;nan')]))
write('int-ends.dat', profile('Max', quiet + [
    ('int', 'LevelIndex', '2147483647'), ('int', 'MaxUnlockedLevelIndex', '2147483647'),
    ('int', 'LastCompletedLevelIndex', '-2147483648'), ('int', 'S1_LevelIndex', '2147483647'),
    ('string', 'Level1Stats', '-2147483648;-1;99999999999'),
    ('string', 'Level2Stats', '2147483647;2147483647;2147483647'),
    ('int', 'PlayerDifficulty', '-7')]))
write('other-types.dat', profile('Typ', [
    ('string', 'LevelIndex', 'three'), ('float', 'MaxUnlockedLevelIndex', '5.5'),
    ('int', 'SoundVolume', '70'), ('string', 'FullScreen', 'maybe'),
    ('int', 'Level3Stats', '500'), ('bool', 'AchievementsViewState', 'true')]))
PY
