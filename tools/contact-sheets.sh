#!/usr/bin/env bash
# Renders every scene at its key moment at each of six screen shapes and lays
# each shape's shots out on one contact sheet, docs/shots/contact-<W>x<H>.png
# (or OUT_DIR/contact-<W>x<H>.png), for a person to look for bands, clipped
# objects and corner buttons away from the corners.
#   bash tools/contact-sheets.sh [OUT_DIR]
# Each walk of tools/scripts/ runs with its own flags but the shape's --screen.
# The walks' points are written for the design's shape; here they are moved
# to where the fitted screen layer shows them (about the centre, by
# Max_ScaleX/Max_ScaleY), and points on the overlay's corner buttons to where
# those buttons stand at the physical corners.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/shots}
bin=$root/build/app/velorin
sheet_tool=$root/build/tools/assetgen/velorin_contact_sheet
if [ ! -x "$bin" ] || [ ! -x "$sheet_tool" ]; then
  cmake -S "$root" -B "$root/build" >/dev/null
  cmake --build "$root/build" -j "${VELORIN_JOBS:-$(nproc)}" --target velorin velorin_contact_sheet velorin_assets
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
shapes=(720x1280 1080x2340 1440x3200 1080x1920 1536x2048 800x1280)
# label=shot, in the order of the sheet: every scene at its key moment.
cells=(Loading_Screen=nav_01_loading MainScreen=nav_02_title LevelScreen=nav_03_level_map
       "settings popup=nav_04_settings" "exit popup=nav_08_exit_popup"
       Cabin_View=cabin_view_1_dirty Cafeteria=cafeteria_3_in_hand Cargo_Loading=cargo_3_in_hand
       Immegration_Department=immigration_3_bubble Outdoor_Cleaning_View=outdoor_cleaning_2_tyre_burst
       Wire_Connection=outdoor_cleaning_4_wire_panel Indoor_Cleaning=indoor_cleaning_1_dirty
       Window_Popup=indoor_cleaning_3_shattered Dressup_View=dressup_2_side_panel
       Makeup_View=makeup_2_item_panel Plane_View=plane_view_1_order Sandwich_View=plane_view_3_sandwich
       Coldrink_View=plane_view_4_cold_drink IceCream_View=plane_view_5_ice_cream
       Minigame_LevelScreen=minigames_1_chooser Parking_View=minigames_2_parking
       Coin_Collect=minigames_4_coin_trail "level complete=cargo_5_popup")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shape in "${shapes[@]}"; do
  w=${shape%x*} h=${shape#*x}
  dir=$work/$shape
  mkdir -p "$dir"
  for script in "$root"/tools/scripts/*.vls; do
    name=$(basename "$script" .vls)
    line=$(grep -m1 '^# flags:' "$script" || true)
    read -r -a flags <<< "${line:-# flags: --offline --seed 7}"
    flags=("${flags[@]:2}")
    args=()
    for ((k = 0; k < ${#flags[@]}; ++k)); do
      if [ "${flags[k]}" = --screen ]; then k=$((k + 1)); else args+=("${flags[k]}"); fi
    done
    # The screen fit of the launch handler, then the walk's points moved by it.
    # The overlay's buttons stand in a column on the right in the cafe and
    # the dressing room, in a row along the top elsewhere.
    column=0
    case $name in cafeteria|dressup) column=1 ;; esac
    awk -v W="$w" -v H="$h" -v column="$column" '
      BEGIN {
        r = (H * 640) / (W * 1136); sx = r; sy = 1
        if (r > 1) { sx = 1; sy = 1 / r }
        gw = (1 / sx - 1) * 320; gh = (1 / sy - 1) * 568
      }
      # The corner buttons: the top row (y 940) and the right column (x 590).
      function corner(x, y) { return (y >= 900 && (x <= 290 || x >= 350)) || (column && x >= 550 && y >= 700) }
      function fx(x, y) {
        if (corner(x, y)) x += (x < 320 ? -gw : gw)
        return 320 + (x - 320) * sx
      }
      function fy(x, y) {
        if (corner(x, y)) y += gh
        return 568 + (y - 568) * sy
      }
      $1 == "tap" || $1 == "down" || $1 == "move" || $1 == "up" { printf "%s %.2f %.2f\n", $1, fx($2, $3), fy($2, $3); next }
      $1 == "drag" { printf "drag %.2f %.2f %.2f %.2f %s\n", fx($2, $3), fy($2, $3), fx($4, $5), fy($4, $5), $6; next }
      { print }' "$script" > "$dir/$name.vls"
    data=$(mktemp -d)
    status=0
    (cd "$dir" && "$bin" --headless --data-dir "$data" "${args[@]}" --screen "$shape" --script "$name.vls" >/dev/null 2>"$name.log") || status=$?
    rm -rf "$data"
    [ $status -eq 0 ] || { echo "$shape $name: failed with exit code $status" >&2; tail -3 "$dir/$name.log" >&2; exit $status; }
  done
  sheet=()
  for cell in "${cells[@]}"; do sheet+=("${cell%%=*}=$dir/${cell#*=}.png"); done
  "$sheet_tool" --sheet "$out/contact-$shape.png" --title "$shape: every scene at its key moment" --cols 6 --cell 120 "${sheet[@]}"
done
