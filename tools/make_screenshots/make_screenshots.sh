#!/bin/sh
# Makes the README's pictures from the current code: headless runs of the game and of the
# examples, each on a fresh temporary data folder with a fixed seed, written as optimised PNG
# files into docs/images/ (or OUT_DIR). The game's runs are replays (--start-time): each starts its
# clock at a fixed time, and the clock moves only with the frames. The same command gives the same
# pictures, so a change in how the game looks shows up as a changed picture in review.
#
#   tools/make_screenshots/make_screenshots.sh [--reduced] [--no-build] [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR is a build with the examples and tests (default build-test, as tools/test.sh makes
# it). --reduced makes only the first screen and the playground, and checks the second start in
# the new enclosure (the picture test runs that);
# --no-build uses what BUILD_DIR holds instead of building the programs first.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
reduced=0
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --reduced) reduced=1; shift ;;
    --no-build) build=0; shift ;;
    -*) echo "make_screenshots: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
bin="${1:-$root/build-test}"
out="${2:-$root/docs/images}"
bin="$(cd "$bin" && pwd)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ "$build" = 1 ]; then
  cmake --build "$bin" --target zindelo picture_facts qr_picture ui_gallery amoeba_viewer behaviour_sandbox \
    care_scenes food_scene hygiene_scenes world_amoeba_life_tests startup_tests activities_economy_tests \
    activities_toys_tests game_tests minigames_tests zindelo_own_ad_clip parental_screens gallery clothes_on_amoeba
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# A data folder of a returning player who skipped the intro.
fresh_data() {
  d="$work/data-$1"
  mkdir -p "$d"
  printf 'zindelo preferences 1\nint\tskipintro\t1\n' > "$d/preferences.txt"
  echo "$d"
}

# The clock of each game run, in the order the runs play on the first pond's folder.
pond_time=2026-03-02T10:00:00
again_time=2026-03-02T10:02:00
purchase_time=2026-03-02T10:05:00
scan_time=2026-03-02T10:10:00

# Keeps a picture: optimised when optipng is there, then its facts checked.
keep() {
  src="$1"
  name="$2"
  shift 2
  if [ ! -s "$src" ]; then
    echo "make_screenshots: $name was not written" >&2
    exit 1
  fi
  cp "$src" "$out/$name"
  "$bin/tools/make_screenshots/picture_facts" "$out/$name" --fit 1280 720
  chmod 644 "$out/$name"
  if command -v optipng >/dev/null 2>&1; then
    optipng -quiet -o2 -strip all "$out/$name"
  fi
  "$bin/tools/make_screenshots/picture_facts" "$out/$name" "$@"
}

# The first screen a returning player sees: the home screen after the loading bar.
"$bin/zindelo" --headless --frames 420 --draw final --seed 1 --start-time "$pond_time" \
  --data-dir "$(fresh_data first)" \
  --screenshot "$work/first_screen.png" >/dev/null
keep "$work/first_screen.png" first_screen.png

# A new player's first pond and playground, played by the input script from a fresh folder:
# the pond, two babies caught, their names, and the playground with the two new amoebas. The
# playground shows the whole new enclosure under the banner's green strip along the top: its purple
# walls just below the banner, along the bottom, the left and the right edge (the side bar covers
# the outer part of the right wall), the side bar, the floor in the middle and the upper half with
# no panel or hint over it, and the pink amoeba's body somewhere inside the walls.
mkdir -p "$work/pond" "$work/data-pond"
(cd "$work/pond" && "$bin/zindelo" --headless --seed 1 --start-time "$pond_time" --data-dir "$work/data-pond" \
  --input-script "$root/tools/input_scripts/first_pond.txt" >/dev/null)
# The folder as the first pond leaves it, for the parental controls' run below.
cp -R "$work/data-pond" "$work/data-parental"
wall="107 46 168 0.2"
floor="237 227 206 0.03"
banner="59 154 117 0.1"
keep "$work/pond/playground.png" playground.png \
  --colour $banner 0.2 0 0.8 0.06 20000 --colour $wall 0.05 0.07 0.95 0.12 2000 \
  --colour $wall 0.2 0.97 0.8 1 2000 \
  --colour $wall 0.03 0.3 0.12 0.7 2000 --colour $wall 0.83 0.3 0.875 0.7 1000 \
  --colour 89 140 179 0.05 0.88 0.05 0.99 0.78 20000 \
  --colour $floor 0.3 0.3 0.7 0.7 100000 --colour $floor 0.2 0.08 0.8 0.3 80000 \
  --colour 250 20 97 0.1 0.15 0.05 0.87 0.95 20

# The same folder started again with the new enclosure's reminder payload opens that enclosure as
# it was left, not a new one: the banner over it, its walls, the pink and the green amoeba and the ball's red stripes inside them.
# Pictured soon after play begins, before a hint panel can cover the upper half: the babies leave
# their beds to chase the ball within seconds, sooner when they grew meanwhile (their life runs on
# the device's clock), so the picture looks for them anywhere on the floor; the whole-game visits
# test checks their beds and the ball's saved place. Only checked, not kept.
set -- "$work"/data-pond/p2/*/enclosures/*
if [ "$#" -ne 1 ] || [ ! -d "$1" ]; then
  echo "make_screenshots: the first pond did not leave exactly one enclosure" >&2
  exit 1
fi
"$bin/zindelo" --headless --frames 100 --draw final --seed 1 --start-time "$again_time" \
  --data-dir "$work/data-pond" --launch-notification "screen=playground;enclosure=$(basename "$1")" \
  --screenshot "$work/playground_again.png" >/dev/null
"$bin/tools/make_screenshots/picture_facts" "$work/playground_again.png" \
  --colour $banner 0.2 0 0.8 0.06 20000 --colour $wall 0.05 0.07 0.95 0.12 2000 \
  --colour $wall 0.2 0.97 0.8 1 2000 \
  --colour $wall 0.03 0.3 0.12 0.7 2000 --colour $wall 0.83 0.3 0.875 0.7 1000 \
  --colour 250 20 97 0.1 0.15 0.05 0.87 0.95 30 --colour 176 236 194 0.08 0.15 0.05 0.87 0.95 60 \
  --colour 224 61 51 0.1 0.15 0.05 0.87 0.95 300

[ "$reduced" = 1 ] && exit 0

keep "$work/pond/pond.png" pond.png
keep "$work/pond/caught.png" pond_caught.png
keep "$work/pond/names.png" pond_names.png

# The first purchase: the first pond's folder with 500 coins on the player's account (the game's
# own backend database), played by tools/input_scripts/first_purchase.txt. Before: a playground
# coin collected and the store's balance with it (505), the pond's two enclosures with the left
# one's price; the purchase question; after: the bought meadow enclosure in play, its store's
# balance (5), and the ledger holding the one purchase with the account's coins spent but the
# coin's. The pictures are kept in the build folder (BUILD_DIR/screenshots); docs/images has the
# pond's.
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "make_screenshots: the first purchase needs the sqlite3 program to give the account its coins" >&2
  exit 1
fi
shots="$bin/screenshots"
mkdir -p "$shots" "$work/purchase" "$work/store"

# A toy bought in the store, on a copy of the first pond's folder (the new player's 250 starting
# coins), played by tools/input_scripts/store.txt. The store, under the banner along the top: the
# tab buttons for items and clothes (blue), the balance on its blue plate with its number, the
# "Free Coins!" row's gold coin on top, the ball's row chosen (yellow), the white detail area with
# the ball's price beside the green buy button. Then the playground, the ball put down in it with its hint, showing the ball's
# stripes, over the floor.
cp -R "$work/data-pond" "$work/data-store"
(cd "$work/store" && "$bin/zindelo" --headless --seed 1 --start-time "$purchase_time" --data-dir "$work/data-store" \
  --input-script "$root/tools/input_scripts/store.txt" >/dev/null)
blue="110 160 200 0.15"
ink="41 51 61 0.12"
keep "$work/store/store.png" store.png \
  --colour $blue 0.03 0.19 0.2 0.265 2000 --colour $blue 0.21 0.19 0.38 0.265 2000 \
  --colour $blue 0.5 0.097 0.8 0.172 5000 --colour $ink 0.56 0.097 0.64 0.172 100 \
  --colour 250 204 56 0.08 0.05 0.293 0.11 0.376 200 --colour 255 217 115 0.12 0.03 0.479 0.46 0.563 5000 \
  --colour 255 255 255 0.03 0.5 0.302 0.97 0.767 50000 --colour $ink 0.56 0.814 0.62 0.926 100 \
  --colour 102 189 82 0.15 0.76 0.795 0.96 0.935 5000
keep "$work/store/bought.png" store_bought.png \
  --colour 220 60 50 0.15 0.66 0.07 0.78 0.27 300 --colour 237 227 206 0.03 0.2 0.4 0.8 0.9 100000
sqlite3 "$work/data-pond/backend.sqlite" "UPDATE players SET coins = 500;"
(cd "$work/purchase" && "$bin/zindelo" --headless --seed 1 --start-time "$purchase_time" --data-dir "$work/data-pond" \
  --input-script "$root/tools/input_scripts/first_purchase.txt" >/dev/null)
green="58 155 116 0.08"
for shot in balance_before prices question bought balance_after; do
  cp "$work/purchase/$shot.png" "$shots/purchase_$shot.png"
done
# The store over the playground: its red Back button uncovered, the balance's blue plate with its
# number's ink, the "Free Coins!" row's gold coin.
# Before, the three digits of 505 take more ink than the one of 5 after.
for shot in balance_before:350 balance_after:60; do
  "$bin/tools/make_screenshots/picture_facts" "$shots/purchase_${shot%:*}.png" \
    --colour 230 100 85 0.12 0.84 0.097 0.96 0.172 3000 --colour $blue 0.5 0.097 0.8 0.172 5000 \
    --colour $ink 0.56 0.097 0.64 0.172 "${shot#*:}" --colour 250 204 56 0.08 0.05 0.293 0.11 0.376 200
done
"$bin/tools/make_screenshots/picture_facts" "$shots/purchase_prices.png" \
  --colour $green 0.12 0.35 0.46 0.65 50000 --colour $green 0.54 0.35 0.88 0.65 50000
"$bin/tools/make_screenshots/picture_facts" "$shots/purchase_question.png" \
  --colour 100 190 80 0.15 0.53 0.56 0.87 0.65 10000
"$bin/tools/make_screenshots/picture_facts" "$shots/purchase_bought.png" \
  --colour 199 230 184 0.03 0.3 0.3 0.7 0.7 100000 --colour 89 140 179 0.05 0.88 0.05 0.99 0.78 20000
ledger=$(sqlite3 "$work/data-pond/backend.sqlite" "SELECT sku, cost FROM purchases; SELECT coins FROM players;")
if [ "$ledger" != "$(printf 'enclosure_meadow|500\n5')" ]; then
  echo "make_screenshots: the ledger after the first purchase is not one enclosure for 500 coins with the coin's 5 left: $ledger" >&2
  exit 1
fi

# A code redeemed from its QR picture on the same folder, played by tools/input_scripts/scan.txt:
# the backend's settings (tools/make_screenshots/backend_settings.json) give the code its ball,
# coins and points, and the picture of its scan-code address lies beside the run. The scan
# screen with the file named, and the result screen with the item row and the counted coins and
# points, go to BUILD_DIR/screenshots; the account then holds the code's coins and points.
mkdir -p "$work/scan"
cp "$here/backend_settings.json" "$work/data-pond/backend_settings.json"
"$bin/tools/make_screenshots/qr_picture" "$work/data-pond/backend_settings.json" "$work/scan/scan_code.png" >/dev/null
(cd "$work/scan" && "$bin/zindelo" --headless --seed 1 --start-time "$scan_time" --data-dir "$work/data-pond" \
  --input-script "$root/tools/input_scripts/scan.txt" >/dev/null)
for shot in scan result; do
  cp "$work/scan/$shot.png" "$shots/scan_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/scan_scan.png" \
  --colour 45 50 58 0.06 0.2 0.4 0.8 0.64 50000
# The ball's red stripes on the first row, the coin's gold on the second, the rows' white.
"$bin/tools/make_screenshots/picture_facts" "$shots/scan_result.png" \
  --colour 215 55 45 0.15 0.2 0.16 0.35 0.3 300 --colour 245 190 45 0.12 0.2 0.3 0.35 0.42 800 \
  --colour 250 252 251 0.03 0.2 0.16 0.8 0.56 100000
account=$(sqlite3 "$work/data-pond/backend.sqlite" "SELECT coins, points >= 1500 FROM players;")
# The 5 coins the first purchase left, and the code's 100 coins and 1,500 points.
if [ "$account" != "105|1" ]; then
  echo "make_screenshots: the account after the scan does not hold the code's 100 coins and 1,500 points beside the 5 left: $account" >&2
  exit 1
fi

# The player's badges on a copy of the first pond's folder, played by
# tools/input_scripts/badges.txt with the level table of tools/make_screenshots/badges_settings.json
# (the first two levels after a few points): the Badges tab with the next badge and its percent
# first (the unknown badge's grey), then the two owned badges with their dates (the droplet's and
# the pond's teal medals) on the cream cells; the owned badge's details on the cream frame with the
# blue share and green OK buttons; and the share's framed picture from the outbox. Kept in
# BUILD_DIR/screenshots.
mkdir -p "$work/badges"
cp -R "$work/data-pond" "$work/data-badges"
cp "$here/badges_settings.json" "$work/data-badges/backend_settings.json"
(cd "$work/badges" && "$bin/zindelo" --headless --seed 1 --start-time "$purchase_time" --data-dir "$work/data-badges" \
  --input-script "$root/tools/input_scripts/badges.txt" >/dev/null)
cream="255 250 235 0.04"
cp "$work/badges/badges.png" "$shots/badges.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/badges.png" \
  --colour $cream 0.03 0.33 0.97 0.8 100000 --colour 150 150 165 0.1 0.08 0.36 0.3 0.72 5000 \
  --colour 65 207 185 0.12 0.4 0.36 0.62 0.72 5000 --colour 65 207 185 0.12 0.7 0.36 0.93 0.72 5000
cp "$work/badges/badge_details.png" "$shots/badge_details.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/badge_details.png" \
  --colour $cream 0.26 0.2 0.74 0.85 100000 --colour 65 207 185 0.12 0.4 0.2 0.6 0.5 5000 \
  --colour 89 140 179 0.08 0.28 0.76 0.48 0.9 5000 --colour 89 179 77 0.08 0.52 0.76 0.72 0.9 5000
set -- "$work"/data-badges/outbox/share-*/image.png
if [ "$#" -ne 1 ] || [ ! -s "$1" ]; then
  echo "make_screenshots: the badge's share did not leave one picture in the outbox" >&2
  exit 1
fi
cp "$1" "$shots/badge_share.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/badge_share.png" \
  --colour $cream 0.05 0.05 0.95 0.95 100000 --colour 65 207 185 0.12 0.25 0.1 0.75 0.65 20000

# The gallery on a copy of the first pond's folder, played by tools/input_scripts/gallery.txt: the
# photo frame over the playground (its white border), the gallery's first page on its pale green
# background (the photo and the two newborns' birth certificates), and the photo's detail screen
# with its blue Share and red Delete buttons; the share leaves the framed photo in the outbox, and
# the GIF recorded afterwards and shared from the GIF screen leaves the GIF with its link.
# Kept in BUILD_DIR/screenshots.
mkdir -p "$work/gallery"
cp -R "$work/data-pond" "$work/data-gallery"
(cd "$work/gallery" && "$bin/zindelo" --headless --seed 1 --start-time "$purchase_time" --data-dir "$work/data-gallery" \
  --input-script "$root/tools/input_scripts/gallery.txt" >/dev/null)
cp "$work/gallery/photo_frame.png" "$shots/photo_frame.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/photo_frame.png" \
  --colour 255 255 255 0.02 0.04 0.05 0.86 0.95 2000
cp "$work/gallery/gallery_page.png" "$shots/gallery_page.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/gallery_page.png" \
  --colour 219 237 230 0.03 0.0 0.0 1.0 1.0 100000 --colour 255 255 255 0.02 0.02 0.15 0.98 0.9 2000
cp "$work/gallery/gallery_detail_screen.png" "$shots/gallery_detail_screen.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/gallery_detail_screen.png" \
  --colour 51 115 158 0.06 0.66 0.59 0.96 0.71 5000 --colour 191 64 51 0.06 0.66 0.74 0.96 0.86 5000
set -- "$work"/data-gallery/outbox/share-*/image.png
if [ "$#" -ne 1 ] || [ ! -s "$1" ]; then
  echo "make_screenshots: the photo's share did not leave one picture in the outbox" >&2
  exit 1
fi
set -- "$work"/data-gallery/outbox/share-*/zindelo.gif
if [ "$#" -ne 1 ] || [ ! -s "$1" ] || ! grep -q '?sid=' "$(dirname "$1")/share.txt"; then
  echo "make_screenshots: the recorded GIF's share did not leave one GIF with its link in the outbox" >&2
  exit 1
fi

# The parental controls set up from the home screen on the folder the first pond left, played by
# tools/input_scripts/parental.txt: the address typed into the white field; the blue keypad with
# six digits entered (the dark dots); the settings with their switches green for the master switch
# and the mini games and grey for the play-time limit; the home screen's settings asking for the
# passcode on the keypad (the digits' grey wells empty again). The backend then holds the passcode's digest and the address,
# and the device's parental file holds neither the digest nor the digits. The settings are kept in
# docs/images (with the green help buttons and their white "?" down the right), the others in
# BUILD_DIR/screenshots.
mkdir -p "$work/parental"
(cd "$work/parental" && "$bin/zindelo" --headless --seed 1 --start-time "$scan_time" \
  --data-dir "$work/data-parental" --input-script "$root/tools/input_scripts/parental.txt" >/dev/null)
for shot in email passcode guarded; do
  cp "$work/parental/parental_$shot.png" "$shots/parental_$shot.png"
done
green="89 179 77 0.08"
keys="95 135 200 0.12 0.1 0.44 0.9 0.86 50000"
"$bin/tools/make_screenshots/picture_facts" "$shots/parental_email.png" \
  --colour 245 245 245 0.02 0.1 0.468 0.9 0.543 40000
"$bin/tools/make_screenshots/picture_facts" "$shots/parental_passcode.png" \
  --colour 40 50 62 0.06 0.15 0.337 0.85 0.412 1200 --colour $keys
keep "$work/parental/parental_settings.png" parental_settings.png \
  --colour $green 0.03 0.235 0.15 0.291 600 --colour $green 0.03 0.683 0.15 0.729 600 \
  --colour 199 204 214 0.05 0.03 0.347 0.15 0.398 600 \
  --colour $green 0.85 0.24 0.97 0.77 6000 --colour 255 255 255 0.1 0.9 0.24 0.93 0.77 60
"$bin/tools/make_screenshots/picture_facts" "$shots/parental_guarded.png" \
  --colour 195 205 205 0.04 0.15 0.328 0.85 0.412 3000 --colour $keys
parental=$(sqlite3 "$work/data-parental/backend.sqlite" "SELECT passcode_hash, email FROM parental_controls;")
if [ "$parental" != "e10adc3949ba59abbe56e057f20f883e|parent@example.com" ]; then
  echo "make_screenshots: the backend does not hold the digest of 123456 and the parent's address: $parental" >&2
  exit 1
fi
pc=$(find "$work/data-parental" -path '*/userinfo/pc.dat')
if [ -z "$pc" ] || grep -q -e e10adc3949ba59abbe56e057f20f883e -e 123456 $pc; then
  echo "make_screenshots: the device's parental file is missing or holds the passcode or its digest" >&2
  exit 1
fi

# The in-store display's settings and a day's screen, as their whole-game tests draw them: the
# seven white day rows and the green OK button; the day's two white time pickers and the range
# line. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/display"
ZINDELO_TEST_PICTURES="$work/display" "$bin/tests/game/game_tests" \
  --gtest_filter='DisplaySettings.TheStoreIdIsKeptInLowerCaseAndAValidationIsAnswered:DisplaySettings.TheDayScreenEditsADayOnlyOnOK' \
  >/dev/null
cp "$work/display/display_settings.png" "$shots/display_settings.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/display_settings.png" \
  --colour 255 255 255 0.02 0.52 0.22 0.96 0.88 100000 --colour 89 179 77 0.08 0.38 0.9 0.62 0.98 10000
cp "$work/display/day_settings.png" "$shots/day_settings.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/day_settings.png" \
  --colour 255 255 255 0.02 0.15 0.58 0.46 0.67 8000 --colour 255 255 255 0.02 0.54 0.58 0.85 0.67 8000
# The board toys (tools/input_scripts/boards.txt), played by their whole-game test on the game's
# test clock so that the run repeats to the frame: tic-tac-toe's and card match's rows in the store
# (the chosen row yellow wherever the list was dragged to bring it into view, the green buy
# button), the two amoebas at card match on the Easy board
# (the green board, card backs and a turned face), the card match game's end (its result in white
# on the purple score board, no hint over it), the player's game of tic-tac-toe mid-way (red X and
# blue O marks) and its end (the winner's name in white on the blue banner). Kept in
# BUILD_DIR/screenshots.
mkdir -p "$work/boards"
ZINDELO_TEST_PICTURES="$work/boards" "$bin/tests/game/game_tests" --gtest_filter='BoardGames.*' >/dev/null
for shot in store cardmatch cardmatch_result tictactoe tictactoe_result; do
  cp "$work/boards/boards_$shot.png" "$shots/boards_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/boards_store.png" \
  --colour 255 217 115 0.12 0.03 0.28 0.46 0.96 5000 --colour 102 189 82 0.15 0.76 0.78 0.96 0.93 5000
"$bin/tools/make_screenshots/picture_facts" "$shots/boards_cardmatch.png" \
  --colour 75 140 100 0.12 0.52 0.375 0.645 0.642 5000 --colour 60 90 200 0.15 0.52 0.375 0.645 0.642 2000 \
  --colour 255 255 255 0.05 0.52 0.375 0.645 0.642 300
"$bin/tools/make_screenshots/picture_facts" "$shots/boards_cardmatch_result.png" \
  --colour 140 77 140 0.08 0.52 0.375 0.645 0.417 2000 --colour 255 255 255 0.1 0.52 0.375 0.645 0.417 10
"$bin/tools/make_screenshots/picture_facts" "$shots/boards_tictactoe.png" \
  --colour 215 55 55 0.15 0.312 0.5 0.424 0.694 150 --colour 50 110 210 0.15 0.312 0.5 0.424 0.694 150
"$bin/tools/make_screenshots/picture_facts" "$shots/boards_tictactoe_result.png" \
  --colour 77 115 178 0.12 0.312 0.452 0.424 0.495 1500 --colour 255 255 255 0.1 0.312 0.452 0.424 0.495 30 \
  --colour 215 55 55 0.15 0.312 0.5 0.424 0.694 150

# Clothes an amoeba wears (tools/input_scripts/clothes_worn.txt), from its whole-game test on the
# game's test clock: the first amoeba of the pond, dressed in the local catalogue's yellow spots
# and its top hat with the red band, in the playground (the black hat on the little amoeba) and in
# its details screen's vial (the black hat with its red band over the spotted body); and the
# clothes example's dressed amoeba. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/clothes_worn"
ZINDELO_TEST_PICTURES="$work/clothes_worn" "$bin/tests/game/game_tests" --gtest_filter='ClothesWorn.*' >/dev/null
for shot in playground details; do
  cp "$work/clothes_worn/clothes_worn_$shot.png" "$shots/clothes_worn_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/clothes_worn_playground.png" \
  --colour 20 20 26 0.1 0.13 0.02 0.87 0.98 60
"$bin/tools/make_screenshots/picture_facts" "$shots/clothes_worn_details.png" \
  --colour 20 20 26 0.1 0.24 0.27 0.31 0.4 1000 --colour 224 48 60 0.12 0.24 0.3 0.31 0.38 300 \
  --colour 255 210 60 0.2 0.22 0.33 0.32 0.48 100
# The clothes store (tools/input_scripts/clothes_store.txt), from its whole-game test on the game's
# test clock: the store on its clothes over the playground's two amoebas in their vials, the centre
# one (the details screen's amoeba) trying on the top hat with the red band (the black hat in the
# centre vial, its gold coin spinning at the vial's lower right), its one cart entry with the
# hat's picture and its cost; and that amoeba wearing the
# bought hat back in the playground, from the script played alone (its replay test), since the
# store's whole-game test looks at the hat rather than at where the amoebas have gone by then. The
# try-on is kept in docs/images, the playground in BUILD_DIR/screenshots.
mkdir -p "$work/clothes_store" "$work/clothes_store_alone"
ZINDELO_TEST_PICTURES="$work/clothes_store" "$bin/tests/game/game_tests" --gtest_filter='ClothesStore.*' >/dev/null
ZINDELO_TEST_PICTURES="$work/clothes_store_alone" "$bin/tests/game/game_tests" \
  --gtest_filter='*InputScriptReplay.*/clothes_store' >/dev/null
cp "$work/clothes_store_alone/clothes_store_playground.png" "$shots/clothes_store_playground.png"
keep "$work/clothes_store/clothes_store_tryon.png" clothes_store.png \
  --colour 20 20 26 0.1 0.74 0.28 0.8 0.37 300 --colour 224 48 60 0.12 0.74 0.28 0.8 0.37 40 \
  --colour 20 20 26 0.1 0.49 0.52 0.53 0.58 40 --colour 250 204 56 0.15 0.53 0.6 0.59 0.72 200
"$bin/tools/make_screenshots/picture_facts" "$shots/clothes_store_playground.png" \
  --colour 20 20 26 0.1 0.13 0.02 0.87 0.98 60
# The clothes example: a grown-up blue amoeba in the mint stripes body skin (inside its outline),
# the black top hat with its red band above the eyes and the round glasses over them.
"$bin/examples/clothes_on_amoeba/clothes_on_amoeba" "$shots/clothes_on_amoeba.png" >/dev/null
"$bin/tools/make_screenshots/picture_facts" "$shots/clothes_on_amoeba.png" --max-size 720 720 \
  --colour 20 20 26 0.1 0.6 0.17 0.9 0.48 8000 --colour 224 48 60 0.12 0.6 0.33 0.86 0.42 2000 \
  --colour 92 224 160 0.12 0.1 0.2 0.85 0.9 20000 --colour 110 130 255 0.12 0.1 0.2 0.85 0.9 20000

# A mini game's end screen, from the mini games' whole-game test: a round of the small test game
# launched from the home screen's Games panel, its end-screen texts ("New Record!" in purple over
# the coin, "Score: 30" and "Coins: 3" in ink on the pale box) and its orange Home and green Retry
# buttons. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/minigames"
ZINDELO_TEST_PICTURES="$work/minigames" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='CoinFieldRound.*' >/dev/null
cp "$work/minigames/minigames_end_screen.png" "$shots/minigames_end_screen.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/minigames_end_screen.png" \
  --colour 77 51 140 0.12 0.38 0.25 0.62 0.36 1000 --colour 250 215 70 0.12 0.46 0.39 0.54 0.5 1000 \
  --colour 41 46 61 0.15 0.43 0.52 0.57 0.66 600 --colour 240 235 250 0.04 0.26 0.2 0.74 0.8 150000 \
  --colour 245 174 54 0.15 0.29 0.69 0.48 0.78 8000 --colour 102 204 95 0.15 0.52 0.69 0.71 0.78 8000

# The game's own ad, from its whole-game test: a mini game's retry waits for it, four seconds into
# its 30 s video: the video's green page with its white square, on black; "26" seconds left; the
# yellow bar to the skip unlock four fifths along; the green bar through the whole video a little
# way. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/own_ad"
ZINDELO_TEST_PICTURES="$work/own_ad" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='OwnAd.TheRetryAfterARound*' >/dev/null
cp "$work/own_ad/own_ad_video.png" "$shots/own_ad_video.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/own_ad_video.png" \
  --colour 58 153 112 0.08 0.1 0.05 0.9 0.8 300000 --colour 255 255 255 0.06 0.15 0.3 0.35 0.56 12000 \
  --colour 255 204 51 0.08 0.05 0.87 0.8 0.91 10000 --colour 77 204 128 0.08 0.04 0.91 0.2 0.95 1500 \
  --colour 0 0 0 0.02 0 0 1 0.05 40000

# Doduvavere (tools/input_scripts/doduvavere.txt), played by its whole-game test on the game's test
# clock and seed, upright at 720 x 1280: mid-round the green board with its snails (brown shells),
# the blue balls thrown up from below it and the five green life markers under it; at the end the
# end screen ("New Record!" in purple, the score in ink on the pale box, the orange Home and green
# Retry buttons). Kept in BUILD_DIR/screenshots; the board also in docs/images.
mkdir -p "$work/doduvavere"
ZINDELO_TEST_PICTURES="$work/doduvavere" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='DoduvavereRound.*' >/dev/null
for shot in round end; do
  cp "$work/doduvavere/doduvavere_$shot.png" "$shots/doduvavere_$shot.png"
done
keep "$shots/doduvavere_round.png" doduvavere.png \
  --colour 107 168 82 0.06 0.06 0.2 0.94 0.66 45000 --colour 77 128 242 0.1 0.06 0.2 0.94 0.68 400 \
  --colour 158 97 46 0.1 0.06 0.16 0.94 0.66 400 --colour 110 204 120 0.15 0.28 0.7 0.72 0.76 900
"$bin/tools/make_screenshots/picture_facts" "$shots/doduvavere_end.png" --max-size 720 1280 \
  --colour 77 51 140 0.12 0.25 0.3 0.75 0.38 1000 --colour 240 235 250 0.04 0.1 0.27 0.9 0.74 150000 \
  --colour 41 46 61 0.15 0.35 0.53 0.65 0.62 400 --colour 245 174 54 0.15 0.15 0.66 0.45 0.72 8000 \
  --colour 102 204 95 0.15 0.55 0.66 0.85 0.72 8000
# Veri vad Uveduz (tools/input_scripts/veri_vad_uveduz.txt), launched from the home screen's Games
# panel and played by its whole-game test on the game's test clock, in portrait: the round in
# flight (the pale blue sky with its white clouds, Tovak's blue body and pale face) and its end
# screen ("New Record!" in purple, the score in ink on the pale box, the orange Home and green
# Retry buttons). Kept in BUILD_DIR/screenshots. The first coin its coin test sees in the sky
# below the shade of the top texts, in docs/images.
mkdir -p "$work/veri_vad_uveduz"
ZINDELO_TEST_PICTURES="$work/veri_vad_uveduz" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='VeriVadUveduzRound.AScriptedRound*:VeriVadUveduzRound.ACoin*' >/dev/null
for shot in round end; do
  cp "$work/veri_vad_uveduz/veri_vad_uveduz_$shot.png" "$shots/veri_vad_uveduz_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/veri_vad_uveduz_round.png" --max-size 720 1280 \
  --colour 140 199 242 0.04 0 0 1 1 300000 --colour 64 115 217 0.1 0 0 1 1 300 \
  --colour 250 222 179 0.1 0 0 1 1 300 --colour 255 255 255 0.05 0 0 1 1 20000
"$bin/tools/make_screenshots/picture_facts" "$shots/veri_vad_uveduz_end.png" --max-size 720 1280 \
  --colour 77 51 140 0.12 0.2 0.3 0.8 0.4 1000 --colour 240 235 250 0.04 0.1 0.27 0.9 0.73 150000 \
  --colour 41 46 61 0.15 0.35 0.54 0.65 0.64 400 --colour 245 174 54 0.15 0.15 0.66 0.46 0.72 5000 \
  --colour 102 204 95 0.15 0.54 0.66 0.85 0.72 5000
keep "$work/veri_vad_uveduz/veri_vad_uveduz_coin.png" veri_vad_uveduz.png \
  --colour 250 200 40 0.1 0.45 0.15 0.65 0.3 80 --colour 140 199 242 0.04 0 0.2 1 1 100000

# The leaderboard panels over each game's display, by their layout test: across for Vevidi Zaru,
# upright for Veri vad Uveduz and Doduvavere. Veri vad Uveduz's list of its five figures' boards, two
# cards to a row on the pale panel with the orange Back button, in docs/images.
mkdir -p "$work/leaderboards"
ZINDELO_TEST_PICTURES="$work/leaderboards" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='LeaderboardLayout.*' >/dev/null
keep "$work/leaderboards/leaderboards_select_2.png" leaderboards.png \
  --colour 255 210 100 0.12 0.15 0.25 0.85 0.95 15000 --colour 240 235 250 0.05 0.05 0.1 0.95 0.95 40000 \
  --colour 245 174 54 0.15 0.05 0.1 0.2 0.2 500

# The six toys of the fourth set (tools/input_scripts/toys_4.txt), bought and used in their
# whole-game test on the game's test clock: the blue board with its white pins and ball and an
# amoeba below it, the red bag pulled aside and struck, the blue cube turning with an amoeba
# exploring it, an amoeba bobbing its head at the bought snail while the snail looks back (the
# snail's green shell, which the seeded run gives it), and both amoebas in the turning ride (its red
# and cream section and the two blue seat floors, the pink and the green rider over them, each seen
# by the test's visibility check at the picture) with the day's mini snail's hint hidden. The ride
# is kept in docs/images, the others in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/toys_4"
ZINDELO_TEST_PICTURES="$work/toys_4" "$bin/tests/game/game_tests" \
  --gtest_filter='SixToysInPlay.TheToysAreBoughtPutDownAndUsed' >/dev/null
for shot in pachinko punchingbag rotatingcube snail ride; do
  cp "$work/toys_4/$shot.png" "$shots/$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/pachinko.png" \
  --colour 41 51 97 0.12 0.13 0.0 0.87 1.0 3000 --colour 255 255 255 0.1 0.21 0.66 0.29 0.81 40
"$bin/tools/make_screenshots/picture_facts" "$shots/punchingbag.png" \
  --colour 199 46 38 0.12 0.13 0.0 0.87 1.0 800
"$bin/tools/make_screenshots/picture_facts" "$shots/rotatingcube.png" \
  --colour 77 140 217 0.12 0.13 0.0 0.87 1.0 800
"$bin/tools/make_screenshots/picture_facts" "$shots/snail.png" \
  --colour 140 199 115 0.12 0.13 0.0 0.87 1.0 150
keep "$work/toys_4/ride.png" ride.png \
  --colour 219 56 61 0.1 0.13 0.0 0.87 1.0 3000 --colour 56 107 199 0.1 0.13 0.0 0.87 1.0 1000 \
  --colour 250 20 97 0.1 0.13 0.0 0.87 1.0 20 --colour 176 236 194 0.08 0.13 0.0 0.87 1.0 20

# The bonus pachinko (tools/input_scripts/bonus_pachinko.txt), opened from the daily gift box in
# its whole-game test on the game's test clock: the ball landed in its slot (the 10-coin slot on
# the left in this run) with the prize won above the board, and the home screen's Games
# panel with its blue row for each mini game. Kept in docs/images.
mkdir -p "$work/bonus_pachinko"
ZINDELO_TEST_PICTURES="$work/bonus_pachinko" "$bin/tests/game/game_tests" \
  --gtest_filter='BonusPachinko.*' >/dev/null
keep "$work/bonus_pachinko/pachinko.png" pachinko.png \
  --colour 217 69 95 0.1 0.49 0.79 0.51 0.85 300 --colour 255 220 90 0.2 0.38 0.65 0.62 0.8 20 \
  --colour 33 38 82 0.1 0.37 0.25 0.63 0.7 20000
keep "$work/bonus_pachinko/games.png" games.png \
  --colour 88 140 180 0.12 0.22 0.33 0.78 0.72 20000 --colour 255 255 255 0.1 0.4 0.33 0.6 0.72 300

# Vevidi Zaru (tools/input_scripts/vevidi_zaru.txt), launched from the home screen's Games panel
# and played by its whole-game test on the game's test clock: mid-round, the sandy platform with
# the fish and the coral barriers at the player's taps (one beside the right edge, standing on it),
# and the end screen's light box with its green Retry button. Kept in BUILD_DIR/screenshots. The
# round of its coin test with the gold coin on the platform before the tap collects it, in
# docs/images.
mkdir -p "$work/vevidi_zaru"
ZINDELO_TEST_PICTURES="$work/vevidi_zaru" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='StupidFishRound.*' >/dev/null
for shot in round end; do
  cp "$work/vevidi_zaru/vevidi_zaru_$shot.png" "$shots/vevidi_zaru_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/vevidi_zaru_round.png" \
  --colour 235 215 160 0.1 0.3 0.25 0.7 0.8 20000 --colour 235 82 107 0.12 0.6 0.45 0.8 0.62 300
"$bin/tools/make_screenshots/picture_facts" "$shots/vevidi_zaru_end.png" \
  --colour 245 240 252 0.05 0.25 0.2 0.75 0.8 20000 --colour 70 180 75 0.15 0.52 0.7 0.74 0.82 2000
keep "$work/vevidi_zaru/vevidi_zaru_coin.png" vevidi_zaru.png \
  --colour 250 200 40 0.1 0.5 0.45 0.65 0.65 300 --colour 235 215 160 0.1 0.3 0.25 0.7 0.8 60000

# Zorev Oderudidu (tools/input_scripts/zorev.txt), launched from the home screen's Games panel and
# played by its whole-game test on the game's test clock: mid-round, the dusky field with the
# grey saucer in the middle (the camera follows it), the joystick's light knob beside it and the
# time slider's green fill (the items' and collectors' colours are drawn anew each round), and
# the end screen's light box with its green Retry button. Kept in BUILD_DIR/screenshots. The
# round's start in its coin test, every item with its gold coin, in docs/images.
mkdir -p "$work/zorev"
ZINDELO_TEST_PICTURES="$work/zorev" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='ZorevRound.*' >/dev/null
for shot in round end; do
  cp "$work/zorev/zorev_$shot.png" "$shots/zorev_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/zorev_round.png" \
  --colour 50 45 75 0.06 0.1 0.3 0.9 0.95 100000 --colour 217 217 224 0.08 0.3 0.4 0.5 0.6 500 \
  --colour 140 160 190 0.12 0.43 0.38 0.53 0.62 1000 --colour 128 255 140 0.1 0.13 0.11 0.4 0.16 1000
"$bin/tools/make_screenshots/picture_facts" "$shots/zorev_end.png" \
  --colour 245 240 252 0.05 0.25 0.2 0.75 0.8 20000 --colour 70 180 75 0.15 0.52 0.7 0.74 0.82 2000
keep "$work/zorev/zorev_coins.png" zorev.png \
  --colour 250 200 40 0.1 0.2 0.3 0.8 0.7 200 --colour 50 45 75 0.06 0.1 0.3 0.9 0.95 200000

# Dovora Rarezava (tools/input_scripts/dovora.txt), launched from the home screen's Games panel by
# its Insect Squasher button and played by its whole-game test on the game's test clock: mid-round,
# the green meadow under the easy field with its grey pebbles and the snails' pale feet, the red
# record label over the score it beats and the row of red beetle life markers at the upper right;
# at the end the end screen ("New Record!" in green ink on the light box, the red beetle, the green
# Retry button). Kept in BUILD_DIR/screenshots. A first round's coin on the meadow before the tap
# collects it, in docs/images.
mkdir -p "$work/dovora"
ZINDELO_TEST_PICTURES="$work/dovora" "$bin/tests/minigames/minigames_tests" \
  --gtest_filter='DovoraRound.*' >/dev/null
for shot in round end; do
  cp "$work/dovora/dovora_$shot.png" "$shots/dovora_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/dovora_round.png" \
  --colour 110 172 78 0.08 0.05 0.2 0.95 0.95 100000 --colour 107 107 115 0.06 0.05 0.2 0.95 0.95 300 \
  --colour 219 204 168 0.06 0.05 0.2 0.95 0.95 300 --colour 255 0 0 0.1 0.35 0.02 0.65 0.09 300 \
  --colour 191 46 31 0.1 0.74 0.11 0.98 0.19 1000
"$bin/tools/make_screenshots/picture_facts" "$shots/dovora_end.png" \
  --colour 245 240 252 0.05 0.25 0.2 0.75 0.8 20000 --colour 70 180 75 0.15 0.52 0.7 0.74 0.82 2000 \
  --colour 56 97 41 0.1 0.35 0.24 0.65 0.33 400 --colour 191 46 31 0.1 0.45 0.4 0.55 0.52 500
keep "$work/dovora/dovora_first_coin.png" dovora.png \
  --colour 250 200 40 0.1 0.55 0.6 0.67 0.78 150 --colour 110 172 78 0.08 0.05 0.2 0.95 0.95 300000

# The 2048 board (tools/input_scripts/2048.txt), played by its whole-game test on the game's test
# clock: its store row chosen (yellow wherever the list was dragged to, the green buy button), the board as it arrives (the start
# overlay's light panel with its dark "Tap to play" over the play area), the board with the
# player's merged tiles (the board's frame and cream tiles), the amoeba's slides, and the full 3 x 3 board at the
# end with the dark banner text over it. Kept in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/2048"
ZINDELO_TEST_PICTURES="$work/2048" "$bin/tests/game/game_tests" --gtest_filter='Two048InPlay.*' >/dev/null
for shot in store start player amoeba over; do
  cp "$work/2048/2048_$shot.png" "$shots/2048_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/2048_store.png" \
  --colour 255 217 115 0.12 0.03 0.28 0.46 0.96 5000 --colour 102 189 82 0.15 0.76 0.78 0.96 0.93 5000
"$bin/tools/make_screenshots/picture_facts" "$shots/2048_start.png" \
  --colour 217 207 195 0.03 0.13 0.0 0.87 1.0 15000 --colour 231 223 215 0.02 0.13 0.0 0.87 1.0 5000 \
  --colour 80 70 60 0.15 0.13 0.0 0.87 1.0 200
for shot in player amoeba; do
  "$bin/tools/make_screenshots/picture_facts" "$shots/2048_$shot.png" \
    --colour 187 173 160 0.06 0.13 0.0 0.87 1.0 3000 --colour 237 224 200 0.06 0.13 0.0 0.87 1.0 1000
done
"$bin/tools/make_screenshots/picture_facts" "$shots/2048_over.png" \
  --colour 237 224 200 0.06 0.57 0.3 0.74 0.6 15000 --colour 90 80 70 0.1 0.13 0.0 0.87 1.0 300

# The drawing book, the crayon, the fish aquarium and the microscope (tools/input_scripts/toys_2.txt),
# bought in one store visit and used in their whole-game test on the game's test clock: an amoeba
# that the tap on the crayon called draws its coloured legs on the book's white page (the blue cover
# around it); the tank's blue water with its fish and the orange feeder on its left while an amoeba
# feeds them; an amoeba holding the microscope at its eyes; the microscope's
# screen in front (the colony's line in dark ink over the green back button); and the microscope's
# picture test close over an amoeba holding it at its eyes (the yellow lamp lit, the dark eyepieces
# over the eyes). Kept in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/toys_2"
ZINDELO_TEST_PICTURES="$work/toys_2" "$bin/tests/game/game_tests" \
  --gtest_filter='DrawingAquariumAndMicroscopeInPlay.*' >/dev/null
ZINDELO_TEST_PICTURES="$work/toys_2" "$bin/tests/activities/toys/activities_toys_tests" \
  --gtest_filter='MicroscopeTest.PictureOfAnAmoebaHoldingTheMicroscopeAtItsEyesWithTheLampLit' >/dev/null
cp "$work/toys_2/draw.png" "$shots/toys_draw.png"
cp "$work/toys_2/aquarium.png" "$shots/aquarium.png"
for shot in in_play screen look; do
  cp "$work/toys_2/microscope_$shot.png" "$shots/microscope_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/toys_draw.png" \
  --colour 255 255 255 0.05 0.64 0.36 0.76 0.53 5000 --colour 51 89 166 0.1 0.62 0.34 0.78 0.55 2000
"$bin/tools/make_screenshots/picture_facts" "$shots/aquarium.png" \
  --colour 66 147 207 0.12 0.13 0.0 0.87 1.0 3000 --colour 242 148 56 0.1 0.13 0.0 0.87 1.0 100
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_in_play.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_screen.png" \
  --colour 56 128 158 0.08 0.0 0.0 0.15 0.12 3000 --colour 255 255 255 0.1 0.0 0.0 0.5 0.9 2000
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_look.png" \
  --colour 255 235 4 0.1 0.3 0.2 0.7 0.8 300 --colour 46 51 61 0.08 0.3 0.2 0.7 0.8 2000

# The microscope mode (tools/input_scripts/microscope.txt), played by its whole-game test on the
# game's test clock: a new colony with its first egg and the start-up instructions over the dark
# dish (the blue Hide button, the green health bar), and the colony after a day and three meals
# (the dish's dark water, the health bar and the back button), and two days later, the colony in
# danger with red rings over its dead microbe and the dead hint's text. Kept in
# BUILD_DIR/screenshots. The README's pictures of the mode: the colony looked at closer after the
# meals of two microbes (the dark water, blue rings over those that need food, wherever they swim,
# the green health bar), and the Help page (the blue example rings, the dark lines and the green OK).
mkdir -p "$work/microscope_mode"
ZINDELO_TEST_PICTURES="$work/microscope_mode" "$bin/tests/game/game_tests" --gtest_filter='MicroscopeMode.*' >/dev/null
for shot in new grown ill; do
  cp "$work/microscope_mode/microscope_mode_$shot.png" "$shots/microscope_mode_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_mode_ill.png" \
  --colour 220 20 20 0.15 0.3 0.2 0.7 0.8 60 --colour 255 255 255 0.05 0.3 0.2 0.75 0.45 150
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_mode_new.png" \
  --colour 77 204 115 0.1 0.55 0.03 0.85 0.08 3000 --colour 74 148 232 0.15 0.45 0.55 0.55 0.65 1000
"$bin/tools/make_screenshots/picture_facts" "$shots/microscope_mode_grown.png" \
  --colour 30 62 74 0.12 0.3 0.2 0.7 0.8 50000 --colour 77 204 115 0.1 0.55 0.03 0.85 0.08 3000 \
  --colour 56 128 158 0.08 0.0 0.0 0.15 0.12 3000
keep "$work/microscope_mode/microscope_mode_closer.png" microscope_mode.png \
  --colour 40 80 90 0.12 0.2 0.1 0.8 0.95 200000 --colour 70 130 190 0.15 0.0 0.2 0.85 1.0 300 \
  --colour 77 204 115 0.1 0.55 0.03 0.85 0.08 1000
keep "$work/microscope_mode/microscope_mode_help.png" microscope_help.png \
  --colour 110 180 240 0.15 0.44 0.4 0.56 0.6 300 --colour 38 52 56 0.15 0.2 0.67 0.8 0.78 500 \
  --colour 88 180 78 0.15 0.35 0.8 0.65 0.95 10000

# The television (tools/input_scripts/toys_3.txt, after the book and the phone), played by its
# whole-game test on the game's test clock: bought in the store and switched on by a tap, the
# amoebas watching the clip's blue sky on its screen; and its picture test close over two amoebas
# lined up before the set (the clip's sky and green hills on the screen, the two blue amoebas below
# it). Kept in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/tv"
ZINDELO_TEST_PICTURES="$work/tv" "$bin/tests/game/game_tests" --gtest_filter='TVInPlay.*' >/dev/null
ZINDELO_TEST_PICTURES="$work/tv" "$bin/tests/activities/toys/activities_toys_tests" \
  --gtest_filter='TVTest.PictureOfTwoAmoebasLinedUpBeforeTheSetShowingTheClip' >/dev/null
for shot in in_play watching; do
  cp "$work/tv/tv_$shot.png" "$shots/tv_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/tv_in_play.png" \
  --colour 128 178 242 0.12 0.13 0.0 0.87 1.0 300
"$bin/tools/make_screenshots/picture_facts" "$shots/tv_watching.png" \
  --colour 128 178 242 0.12 0.36 0.04 0.64 0.34 20000 --colour 77 166 77 0.12 0.36 0.2 0.64 0.34 5000 \
  --colour 102 128 245 0.12 0.35 0.5 0.65 0.9 10000
# The pong table, the piano and the whack-a-mole board (tools/input_scripts/toys_1.txt), played by
# their whole-game tests on the game's test clock: the green pong field with its name strip, the
# chalk paddles, ball and scores; the piano's wooden case, its white keys and a lit key; the
# whack-a-mole board's grass, its brown score strip and a mole up. Kept in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/toys_1"
ZINDELO_TEST_PICTURES="$work/toys_1" "$bin/tests/game/game_tests" \
  --gtest_filter='PongInPlay.*:ActivityToys.*' >/dev/null
for shot in pong piano whackamole; do
  cp "$work/toys_1/toys_$shot.png" "$shots/toys_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/toys_pong.png" \
  --colour 41 107 92 0.06 0.3 0.36 0.49 0.56 15000 --colour 60 82 124 0.08 0.13 0.0 0.87 1.0 2000 \
  --colour 245 245 235 0.06 0.3 0.36 0.49 0.56 300
"$bin/tools/make_screenshots/picture_facts" "$shots/toys_piano.png" \
  --colour 115 64 38 0.06 0.13 0.0 0.87 1.0 8000 --colour 255 255 255 0.02 0.13 0.0 0.87 1.0 2000 \
  --colour 140 140 190 0.12 0.13 0.0 0.87 1.0 150
"$bin/tools/make_screenshots/picture_facts" "$shots/toys_whackamole.png" \
  --colour 89 158 77 0.06 0.13 0.0 0.87 1.0 4000 --colour 77 46 26 0.06 0.13 0.0 0.87 1.0 3000 \
  --colour 140 97 64 0.06 0.13 0.0 0.87 1.0 200
# The picture book and the phone (tools/input_scripts/toys_3.txt), played by their
# whole-game test on the game's test clock: a page of the book mid-turn under an amoeba's head (the
# red cover, the amoeba page on the left, the uncovered next page's yellow star and the turning
# page's pink flowers on the right), and an amoeba holding the phone (red) with "Talking to" and a
# name on its green display. Kept in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/bookphone"
ZINDELO_TEST_PICTURES="$work/bookphone" "$bin/tests/game/game_tests" --gtest_filter='BookAndPhoneInPlay.*' >/dev/null
for shot in book phone; do
  cp "$work/bookphone/bookphone_$shot.png" "$shots/bookphone_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/bookphone_book.png" \
  --colour 140 31 36 0.08 0.13 0.0 0.87 1.0 300 --colour 115 217 140 0.08 0.13 0.0 0.87 1.0 100 \
  --colour 255 217 51 0.1 0.13 0.0 0.87 1.0 30 --colour 242 115 178 0.12 0.13 0.0 0.87 1.0 5
"$bin/tools/make_screenshots/picture_facts" "$shots/bookphone_phone.png" \
  --colour 217 46 41 0.1 0.13 0.0 0.87 1.0 100 --colour 178 224 184 0.08 0.13 0.0 0.87 1.0 100 \
  --colour 20 51 26 0.2 0.13 0.0 0.87 1.0 15
# The office desk (tools/input_scripts/toys_3.txt, after the book, the phone and the television),
# played by its whole-game test on the game's test clock: bought in the store and tapped, an amoeba
# drawing at it (the wooden desktop, the computer's blue screen, the white paper, the gold bell);
# and its picture test close over the desk of a drawing worker, the pen's strokes on the white
# paper and a delivered poo's brown copy on the desktop beside the gold bell. The desk in play, its
# worker seen over the desktop by the test's visibility check just before the picture, is kept in
# docs/images, the close one in BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/desk"
ZINDELO_TEST_PICTURES="$work/desk" "$bin/tests/game/game_tests" --gtest_filter='DeskInPlay.*' >/dev/null
ZINDELO_TEST_PICTURES="$work/desk" "$bin/tests/activities/toys/activities_toys_tests" \
  --gtest_filter='DeskTest.PictureOfAnAmoebaDrawingAtTheDeskWithAPooCopyOnTheDesktop' >/dev/null
cp "$work/desk/desk_working.png" "$shots/desk_working.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/desk_working.png" \
  --colour 158 110 64 0.06 0.15 0.12 0.85 0.88 100000 --colour 255 255 255 0.02 0.29 0.5 0.5 0.75 8000 \
  --colour 115 71 33 0.1 0.56 0.64 0.64 0.8 800 --colour 242 199 56 0.1 0.74 0.69 0.82 0.8 800
keep "$work/desk/desk_in_play.png" desk.png \
  --colour 158 110 64 0.06 0.13 0.0 0.87 1.0 6000 --colour 89 158 224 0.1 0.13 0.0 0.87 1.0 150 \
  --colour 255 255 255 0.02 0.13 0.0 0.87 1.0 1000 --colour 242 199 56 0.12 0.13 0.0 0.87 1.0 20
# The boombox, the bobble head and the bubble blower (tools/input_scripts/toys_5.txt), played by
# their whole-game test on the game's test clock: each bought at the foot of the store's list and
# put down in the playground. The boombox's music started by a tap: the lit yellow lights in its
# two columns beside the dark case, the amoebas dancing; the bobble head tapped twice: its
# skin-coloured head and arms and blue body and legs flung about, an amoeba on each side; the
# blower switched on: the orange fish and the pale blue bubbles the amoebas chase. Kept in
# BUILD_DIR/screenshots.
# The game puts bought items at a free spot of its own choosing, so the facts look for the toys'
# colours over the whole enclosure.
mkdir -p "$work/toys5"
ZINDELO_TEST_PICTURES="$work/toys5" "$bin/tests/game/game_tests" --gtest_filter='ToysInPlay.*' >/dev/null
for shot in boombox bobblehead bubbles; do
  cp "$work/toys5/toys5_$shot.png" "$shots/toys5_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/toys5_boombox.png" \
  --colour 255 255 0 0.2 0.13 0.0 0.87 1.0 40 --colour 46 46 56 0.06 0.13 0.0 0.87 1.0 1000
"$bin/tools/make_screenshots/picture_facts" "$shots/toys5_bobblehead.png" \
  --colour 242 199 158 0.08 0.5 0.15 0.65 0.45 600 --colour 51 102 204 0.08 0.5 0.15 0.65 0.45 600
"$bin/tools/make_screenshots/picture_facts" "$shots/toys5_bubbles.png" \
  --colour 180 220 250 0.1 0.13 0.0 0.87 1.0 200 --colour 255 140 51 0.1 0.13 0.0 0.87 1.0 80
# The zork of the same run (tools/input_scripts/toys_5.txt), bought last at the foot of the list:
# the tapped zork with its white eye, in the colour this run drew of its six (the test sees its body
# in the picture, whichever colour it is), and the pink amoeba the tap sent to explore it. The game
# puts bought items at a free spot of its own choosing, so the facts look for the toys' colours over
# the whole enclosure. Kept in BUILD_DIR/screenshots.
cp "$work/toys5/toys5_zork.png" "$shots/toys5_zork.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/toys5_zork.png" \
  --colour 255 255 255 0.05 0.13 0.0 0.87 1.0 40 --colour 240 30 100 0.15 0.13 0.0 0.87 1.0 300
# The zork ball of the same tests, bought in the store and carried onto a zork that is awake: the
# zork chasing it in the open middle of the view, the ball's sea-green face with its violet eyes
# and the zork's white eye, both seen by the test's visibility check at the picture. Kept in
# docs/images.
keep "$work/toys5/toys5_zorkball.png" zork_ball.png \
  --colour 51 184 153 0.08 0.13 0.0 0.87 1.0 200 --colour 128 64 179 0.1 0.13 0.0 0.87 1.0 30 \
  --colour 255 255 255 0.05 0.13 0.0 0.87 1.0 20
# The alien ship's visit (tools/input_scripts/alien_visit.txt), played by its whole-game test on
# the game's test clock: Zuze's grey saucer with his green head under its dome over the enclosure,
# an insect walking about under it on the floor (the clock's jump past the alien's time brought one;
# its purple body),
# and the gift's popup after the tap (Zuze's words in white beside the gift's picture: gold coins
# in the test's run) with the ship leaving below. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/alien_visit"
ZINDELO_TEST_PICTURES="$work/alien_visit" "$bin/tests/game/game_tests" --gtest_filter='AlienVisit.*' >/dev/null
for shot in ship gift; do
  cp "$work/alien_visit/alien_visit_$shot.png" "$shots/alien_visit_$shot.png"
done
"$bin/tools/make_screenshots/picture_facts" "$shots/alien_visit_ship.png" \
  --colour 140 148 168 0.06 0.12 0.0 0.88 1.0 2000 --colour 138 222 171 0.08 0.12 0.0 0.88 1.0 100 \
  --colour 77 64 153 0.06 0.2 0.1 0.85 0.85 30
"$bin/tools/make_screenshots/picture_facts" "$shots/alien_visit_gift.png" \
  --colour 255 255 255 0.05 0.22 0.123 0.65 0.197 300 --colour 140 148 168 0.06 0.12 0.3 0.88 1.0 2000
# The playground's other visitors together (tools/input_scripts/visitors.txt), played by its
# whole-game test on the game's test clock: Zuze's grey saucer with its green tentacle lines
# trailing behind it and the butterfly's orange wings over the enclosure, the stray hummingbird
# and the stray bird about them. Kept in BUILD_DIR/screenshots.
mkdir -p "$work/visitors"
ZINDELO_TEST_PICTURES="$work/visitors" "$bin/tests/game/game_tests" --gtest_filter='Visitors.*' >/dev/null
cp "$work/visitors/visitors_together.png" "$shots/visitors_together.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/visitors_together.png" \
  --colour 140 148 168 0.06 0.12 0.0 0.88 1.0 2000 --colour 89 191 89 0.08 0.12 0.0 0.88 1.0 60 \
  --colour 250 140 38 0.08 0.12 0.0 0.88 1.0 100
# The bird nest and the hummingbird feeder bought in the store as the same script buys them: the
# nest's blue bird sitting in its brown nest, and a ruby hummingbird of the feeder's (this run's
# kind) drinking at its red flower. Kept in BUILD_DIR/screenshots.
cp "$work/visitors/visitors_nest_feeder.png" "$shots/visitors_nest_feeder.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/visitors_nest_feeder.png" \
  --colour 235 51 77 0.06 0.13 0.0 0.87 1.0 300 --colour 144 106 49 0.08 0.13 0.0 0.87 1.0 300 \
  --colour 191 77 89 0.04 0.13 0.0 0.87 1.0 20

# The UI widgets gallery.
"$bin/examples/ui_gallery/ui_gallery" "$work/ui_gallery.png" >/dev/null
keep "$work/ui_gallery.png" ui_gallery.png

# Poo lying in the enclosure, and a toilet with poo in the bowl and an amoeba seated.
mkdir -p "$work/hygiene"
"$bin/examples/hygiene_scenes/hygiene_scenes" --seed 3 "$work/hygiene" >/dev/null
keep "$work/hygiene/hygiene_poo.png" poo.png
keep "$work/hygiene/hygiene_toilet.png" toilet.png


# Amoebas at each growth stage: babies, children and adults.
for group in baby child adult; do
  "$bin/examples/amoeba_viewer/amoeba_viewer" --group "$group" "$work/amoebas_$group.png" >/dev/null
  keep "$work/amoebas_$group.png" "amoebas_$group.png"
done

# The behaviour sandbox: an amoeba sent after a ball among obstacles.
mkdir -p "$work/sandbox"
"$bin/examples/behaviour_sandbox/behaviour_sandbox" --seed 7 "$work/sandbox" >/dev/null
keep "$work/sandbox/behaviour_sandbox.png" behaviour_sandbox.png

# An egg in its nest and an amoeba asleep on its nest.
mkdir -p "$work/care"
"$bin/examples/care_scenes/care_scenes" --seed 3 "$work/care" >/dev/null
keep "$work/care/care_egg.png" egg_in_nest.png
keep "$work/care/care_sleep.png" amoeba_asleep.png

# The parental controls' week of play-time limits: a window and a maximum on school days, two
# windows on Wednesday, "None" on Sunday and "All Day" on Saturday. Then the same family's settings
# upright at 720 x 1280 on their pale page: the green switch of the parental controls and of the
# mini games, the grey one of insect squashing and of rewarded videos, the green Done button. Kept
# in BUILD_DIR/screenshots: docs/images has the game's own settings screen.
mkdir -p "$work/parental_screens"
"$bin/examples/parental_screens/parental_screens" "$work/parental_screens" >/dev/null
cp "$work/parental_screens/week.png" "$shots/parental_week.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/parental_week.png" --max-size 720 1280 \
  --colour 237 240 245 0.02 0.02 0.1 0.98 0.9 60000 --colour 90 180 75 0.1 0.15 0.1 0.45 0.9 15000
cp "$work/parental_screens/parental_settings.png" "$shots/parental_screens_settings.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/parental_screens_settings.png" --max-size 720 1280 \
  --colour $green 0.03 0.19 0.15 0.23 600 --colour $green 0.03 0.66 0.15 0.7 600 \
  --colour 199 204 214 0.05 0.03 0.55 0.15 0.58 600 --colour 199 204 214 0.05 0.03 0.6 0.15 0.64 600 \
  --colour $green 0.3 0.9 0.7 0.98 20000 --colour 220 236 230 0.04 0.02 0.02 0.98 0.15 50000

# The gallery, headless: its first page of ten entries on the pale green page, the nine
# thumbnails' white frames with the photos' blue amoeba, the certificate's brown edge in the third
# and the paintings' paper in the lower rows, the current page's dark bullet and the second page's
# pale one under the grid; then the newest photo's detail screen with the photo, its blue Share and
# red Delete buttons; and the newborn's birth certificate upright at 600 x 800, its cream card on the
# brown edge and the purple tadpole in the middle. The page is kept in docs/images, the detail
# screen and the certificate in BUILD_DIR/screenshots.
mkdir -p "$work/gallery_example"
"$bin/examples/gallery/gallery" "$work/gallery_example" >/dev/null
keep "$work/gallery_example/gallery.png" gallery.png \
  --colour 219 237 230 0.03 0.0 0.0 1.0 1.0 100000 --colour 255 255 255 0.02 0.05 0.14 0.95 0.92 20000 \
  --colour 110 130 255 0.08 0.05 0.14 0.35 0.36 3000 --colour 140 107 51 0.05 0.66 0.14 0.95 0.36 300 \
  --colour 250 246 232 0.03 0.05 0.4 0.95 0.92 50000 \
  --colour 51 115 158 0.05 0.4 0.9 0.6 1.0 200 --colour 169 200 208 0.03 0.4 0.9 0.6 1.0 200
cp "$work/gallery_example/gallery_detail.png" "$shots/gallery_example_detail.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/gallery_example_detail.png" \
  --colour 110 130 255 0.08 0.05 0.2 0.62 0.8 20000 \
  --colour 51 115 158 0.05 0.66 0.58 0.96 0.72 5000 --colour 191 64 51 0.05 0.66 0.73 0.96 0.87 5000
cp "$work/gallery_example/certificate.png" "$shots/gallery_example_certificate.png"
"$bin/tools/make_screenshots/picture_facts" "$shots/gallery_example_certificate.png" --max-size 600 800 \
  --colour 255 247 224 0.03 0.05 0.05 0.95 0.95 200000 --colour 140 107 51 0.04 0.0 0.0 1.0 1.0 20000 \
  --colour 150 110 185 0.08 0.2 0.3 0.8 0.75 30000

# An amoeba eating an apple bite by bite.
mkdir -p "$work/food"
"$bin/examples/food_scene/food_scene" --seed 3 "$work/food" >/dev/null
keep "$work/food/food_eating.png" food_eating.png

# The details screen of an amoeba, as its picture test draws it.
mkdir -p "$work/screens"
ZINDELO_TEST_PICTURES="$work/screens" "$bin/tests/world/amoeba/life/world_amoeba_life_tests" \
  --gtest_filter='ScreensPictureTest.TheDetailsScreenShowsTheCopyInItsVial' >/dev/null
keep "$work/screens/details.png" details_screen.png

# The merchandise T-shirt designer with the amoeba's portrait on the black shirt (its blue body on
# the chest, the chosen row in yellow), and the empty cart in its teal frame with no rows, as
# their picture tests draw them.
ZINDELO_TEST_PICTURES="$work/screens" "$bin/tests/activities/economy/activities_economy_tests" \
  --gtest_filter='MerchandisePictureTest.*' >/dev/null
keep "$work/screens/merchandise_tshirt.png" merchandise_tshirt.png \
  --colour 0 0 0 0.05 0.3 0.17 0.7 0.45 3000 --colour 102 128 255 0.1 0.38 0.24 0.62 0.37 1000 \
  --colour 250 210 110 0.1 0.1 0.57 0.9 0.64 1500
keep "$work/screens/merchandise_cart.png" merchandise_cart.png \
  --colour 235 245 240 0.03 0.1 0.12 0.9 0.8 60000 --colour 51 128 133 0.1 0 0.3 0.01 0.7 20

# The home screen with one enclosure of two amoebas, and the start-up questions for the region
# and the privacy type: each from a data folder its scenario test writes by playing the game.
ZINDELO_SCENARIO_DIR="$work/scenarios" "$bin/tests/startup/startup_tests" \
  --gtest_filter='StartScenarios.*' >/dev/null
for scenario in home region privacy; do
  "$bin/zindelo" --headless --frames 300 --draw final --seed 1 --data-dir "$work/scenarios/$scenario" \
    --screenshot "$work/start_$scenario.png" >/dev/null
  keep "$work/start_$scenario.png" "start_$scenario.png"
done

total=$(du -sk "$out" | cut -f1)
echo "make_screenshots: pictures in $out ($total KB)"
if [ "$total" -gt 3072 ]; then
  echo "make_screenshots: the pictures take more than 3 MB" >&2
  exit 1
fi
