// velorin_contact_sheet: lays pictures out on contact sheets (PNG), each with
// its name and size, over a checkerboard that shows transparency.
//
// Every picture of the asset pack, on numbered sheets:
//   velorin_contact_sheet --manifest FILE --assets DIR --out DIR [--cols N] [--rows N] [--cell PX]
// Screenshots of the game, on one sheet under a title, each cell as wide as
// --cell and as tall as the first shot's shape asks:
//   velorin_contact_sheet --sheet OUT.png [--title TEXT] [--cols N] [--cell PX] LABEL=FILE.png ...
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "manifest.hpp"

using namespace velorin::assetgen;

namespace {

// Each cell is its picture plus kPad on all sides and a kLabel strip below for two lines of text.
// A 200 px cell therefore repeats every 212 px across and every 246 px down.
constexpr int kLabel = 34, kPad = 6;

// Draws one line with its left baseline at (x, y), using the font face and colour the caller has
// already set. Long text is shrunk, not wrapped or cut.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, double max_w) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    // Text width grows roughly in step with font size, so size 12 text that measures 400 against a
    // limit of 200 is drawn at size 6.
    if (ext.x_advance > max_w) cairo_set_font_size(cr, size * max_w / ext.x_advance);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// One cell of cw x ch at (x0, y0): the picture shrunk to fit (red when it
// cannot be read), its name and a second line under it. False when missing.
bool draw_cell(cairo_t* cr, double x0, double y0, int cw, int ch, const std::string& path, const std::string& name,
               std::string second) {
    for (int cy = 0; cy < ch; cy += 10)  // checkerboard
        for (int cx = 0; cx < cw; cx += 10) {
            // Tiles are 10 px, so (10, 0) gives 1 and is dark, while (10, 10) gives 2 and is
            // light.
            bool dark = ((cx + cy) / 10) % 2;
            cairo_set_source_rgb(cr, dark ? 0.62 : 0.78, dark ? 0.62 : 0.78, dark ? 0.66 : 0.82);
            // The last tile in a row or column is cut at the cell edge: with cw = 205, the one at
            // 200 is 5 px wide.
            cairo_rectangle(cr, x0 + cx, y0 + cy, std::min(10, cw - cx), std::min(10, ch - cy));
            cairo_fill(cr);
        }
    // On failure cairo returns a surface in an error state, not null, so the status must be
    // tested, and the destroy below suits both branches.
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(img) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // The cap of 1 keeps small pictures at their own size. An 800 x 400 picture in a 200 x 200
        // cell gets 0.25, becoming 200 x 100 with 50 px free above and below.
        double sc = std::min(1.0, std::min(double(cw) / w, double(ch) / h));
        // Without the save and restore, this shift and scale would carry over to the labels and to
        // later cells.
        cairo_save(cr);
        cairo_translate(cr, x0 + (cw - w * sc) / 2, y0 + (ch - h * sc) / 2);
        cairo_scale(cr, sc, sc);
        cairo_set_source_surface(cr, img, 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source surface
        // is chosen.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        cairo_rectangle(cr, x0, y0, cw, ch);
        cairo_fill(cr);
        second += "  MISSING";
    }
    cairo_surface_destroy(img);
    // Set again for each cell because a sheet title leaves the bold face selected.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    text(cr, name, x0, y0 + ch + 14, 12, cw);
    cairo_set_source_rgb(cr, 0.75, 0.85, 1);
    text(cr, second, x0, y0 + ch + 28, 11, cw);
    return ok;
}

// Hands back a surface and, through cr, its context. The caller owns both until it passes them to
// finish_sheet.
cairo_surface_t* blank_sheet(int w, int h, cairo_t** cr) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    *cr = cairo_create(sheet);
    cairo_set_source_rgb(*cr, 0.22, 0.22, 0.25);
    cairo_paint(*cr);
    return sheet;
}

// Releases the context and the surface whether or not the write succeeds, so neither may be used
// afterwards.
bool finish_sheet(cairo_surface_t* sheet, cairo_t* cr, const std::string& path) {
    bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// Needs cols and rows of at least 1, since their product is a divisor; main checks this. Returns 1
// for a manifest error, a failed write or a missing picture.
int pack_sheets(const std::string& manifest, const std::string& assets, const std::string& out, int cols, int rows,
                int cell) {
    Manifest m = read_manifest(manifest);
    if (!m.errors.empty()) { std::fprintf(stderr, "%s\n", m.errors.front().c_str()); return 1; }
    std::filesystem::create_directories(out);
    // These point into m.entries, so m must stay alive and its entries unchanged while the sheets
    // are drawn.
    std::vector<const Entry*> pics;
    for (auto& e : m.entries)
        if (e.kind == "png") pics.push_back(&e);
    const int cw = cell + 2 * kPad, ch = cell + kLabel + 2 * kPad;
    const int per = cols * rows;
    // Rounds up: 100 pictures at 48 per sheet give (100 + 47) / 48 = 3 sheets. With no pictures
    // there are no sheets, and the result is still 0.
    int sheets = int((pics.size() + per - 1) / per), missing = 0;
    for (int s = 0; s < sheets; ++s) {
        cairo_t* cr = nullptr;
        cairo_surface_t* sheet = blank_sheet(cols * cw, rows * ch, &cr);
        for (int k = 0; k < per && s * per + k < int(pics.size()); ++k) {
            const Entry& e = *pics[s * per + k];
            // k restarts on each sheet and fills it row by row. With 8 columns and 200 px cells, k
            // = 10 is column 2 of row 1, at (430, 252).
            double x0 = (k % cols) * cw + kPad, y0 = (k / cols) * ch + kPad;
            // The size shown comes from the manifest entry, not from the PNG that was read.
            if (!draw_cell(cr, x0, y0, cell, cell, assets + "/" + e.name, e.name,
                           std::to_string(e.w) + " x " + std::to_string(e.h)))
                ++missing;
        }
        char name[64];
        std::snprintf(name, sizeof name, "/sheet-%02d.png", s + 1);
        if (!finish_sheet(sheet, cr, out + name)) return 1;
    }
    std::printf("contact sheets: %zu pictures on %d sheets in %s (%d missing)\n", pics.size(), sheets, out.c_str(), missing);
    return missing ? 1 : 0;
}

// Checks its own arguments because main calls it before the range checks for the pack mode.
int shot_sheet(const std::string& out, const std::string& title, int cols, int cell,
               const std::vector<std::string>& shots) {
    if (shots.empty() || cols < 1 || cell < 16) { std::fprintf(stderr, "no shots, or --cols/--cell too small\n"); return 2; }
    // The cell takes the first shot's shape; a shot of another shape is fitted into it.
    int cell_h = cell * 16 / 9;
    // Without an '=', find gives npos, and adding 1 wraps to 0, so the whole argument is taken as
    // the path.
    std::string first = shots.front().substr(shots.front().find('=') + 1);
    cairo_surface_t* probe = cairo_image_surface_create_from_png(first.c_str());
    // A 1920 x 1080 first shot with 200 px cells gives a height of 112. If it cannot be read, the
    // 16:9 portrait height of 355 stays.
    if (cairo_surface_status(probe) == CAIRO_STATUS_SUCCESS)
        cell_h = cell * cairo_image_surface_get_height(probe) / cairo_image_surface_get_width(probe);
    cairo_surface_destroy(probe);
    const int head = title.empty() ? 0 : 30;
    const int cw = cell + 2 * kPad, ch = cell_h + kLabel + 2 * kPad;
    // The row count follows from the number of shots, so --rows has no effect here.
    const int rows = int((shots.size() + cols - 1) / cols);
    cairo_t* cr = nullptr;
    cairo_surface_t* sheet = blank_sheet(cols * cw, head + rows * ch, &cr);
    if (head) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_source_rgb(cr, 1, 1, 1);
        text(cr, title, kPad, 22, 16, cols * cw - 2 * kPad);
    }
    int missing = 0;
    for (size_t k = 0; k < shots.size(); ++k) {
        // Splits at the first '=', so a path may contain one but a label may not. An argument
        // without '=' serves as both label and path.
        size_t eq = shots[k].find('=');
        std::string label = eq == std::string::npos ? shots[k] : shots[k].substr(0, eq);
        std::string path = eq == std::string::npos ? shots[k] : shots[k].substr(eq + 1);
        double x0 = double(k % cols) * cw + kPad, y0 = head + double(k / cols) * ch + kPad;
        if (!draw_cell(cr, x0, y0, cell, cell_h, path, label, std::filesystem::path(path).filename().string()))
            ++missing;
    }
    // The sheet is written even when shots are missing; the exit code then reports them.
    if (!finish_sheet(sheet, cr, out)) return 1;
    std::printf("contact sheet: %zu shots in %s (%d missing)\n", shots.size(), out.c_str(), missing);
    return missing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifest, assets, out, sheet, title;
    int cols = 8, rows = 6, cell = 200;
    std::vector<std::string> shots;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        // Arguments that do not start with "--" are collected as shots, in the order given, which
        // is also their order on the sheet.
        if (a.rfind("--", 0) != 0) { shots.push_back(a); continue; }
        if (k + 1 >= argc) { std::fprintf(stderr, "%s needs a value\n", a.c_str()); return 2; }
        // The next argument is consumed as the value even if it looks like a flag.
        std::string v = argv[++k];
        if (a == "--manifest") manifest = v;
        else if (a == "--assets") assets = v;
        else if (a == "--out") out = v;
        else if (a == "--sheet") sheet = v;
        else if (a == "--title") title = v;
        else if (a == "--cols") cols = std::atoi(v.c_str());
        else if (a == "--rows") rows = std::atoi(v.c_str());
        else if (a == "--cell") cell = std::atoi(v.c_str());
        else { std::fprintf(stderr, "unknown flag %s\n", a.c_str()); return 2; }
    }
    if (!sheet.empty()) return shot_sheet(sheet, title, cols, cell, shots);
    // atoi turns text that is not a number into 0, which these lower limits reject.
    if (manifest.empty() || assets.empty() || out.empty() || cols < 1 || rows < 1 || cell < 16) {
        std::fprintf(stderr,
                     "usage: velorin_contact_sheet --manifest FILE --assets DIR --out DIR\n"
                     "       velorin_contact_sheet --sheet OUT.png [--title TEXT] LABEL=FILE.png ...\n");
        return 2;
    }
    return pack_sheets(manifest, assets, out, cols, rows, cell);
}
