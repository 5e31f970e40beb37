// velorin_contact_sheet: lays every picture of the asset pack out on contact
// sheets (PNG), each with its name and size, over a checkerboard that shows
// transparency.
//
//   velorin_contact_sheet --manifest FILE --assets DIR --out DIR [--cols N] [--rows N] [--cell PX]
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "manifest.hpp"

using namespace velorin::assetgen;

int main(int argc, char** argv) {
    std::string manifest, assets, out;
    int cols = 8, rows = 6, cell = 200;
    for (int k = 1; k + 1 < argc; k += 2) {
        std::string a = argv[k], v = argv[k + 1];
        if (a == "--manifest") manifest = v;
        else if (a == "--assets") assets = v;
        else if (a == "--out") out = v;
        else if (a == "--cols") cols = std::atoi(v.c_str());
        else if (a == "--rows") rows = std::atoi(v.c_str());
        else if (a == "--cell") cell = std::atoi(v.c_str());
    }
    if (manifest.empty() || assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: velorin_contact_sheet --manifest FILE --assets DIR --out DIR\n");
        return 2;
    }
    Manifest m = read_manifest(manifest);
    if (!m.errors.empty()) { std::fprintf(stderr, "%s\n", m.errors.front().c_str()); return 1; }
    std::filesystem::create_directories(out);
    std::vector<const Entry*> pics;
    for (auto& e : m.entries)
        if (e.kind == "png") pics.push_back(&e);
    const int label = 34, pad = 6, cw = cell + 2 * pad, ch = cell + label + 2 * pad;
    const int per = cols * rows;
    int sheets = int((pics.size() + per - 1) / per), missing = 0;
    for (int s = 0; s < sheets; ++s) {
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cw, rows * ch);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.22, 0.22, 0.25);
        cairo_paint(cr);
        for (int k = 0; k < per && s * per + k < int(pics.size()); ++k) {
            const Entry& e = *pics[s * per + k];
            double x0 = (k % cols) * cw + pad, y0 = (k / cols) * ch + pad;
            for (int cy = 0; cy < cell; cy += 10)  // checkerboard
                for (int cx = 0; cx < cell; cx += 10) {
                    bool dark = ((cx + cy) / 10) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.62 : 0.78, dark ? 0.62 : 0.78, dark ? 0.66 : 0.82);
                    cairo_rectangle(cr, x0 + cx, y0 + cy, 10, 10);
                    cairo_fill(cr);
                }
            std::string path = assets + "/" + e.name;
            cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
            bool ok = cairo_surface_status(img) == CAIRO_STATUS_SUCCESS;
            if (ok) {
                int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
                double sc = std::min(1.0, std::min(double(cell) / w, double(cell) / h));
                cairo_save(cr);
                cairo_translate(cr, x0 + (cell - w * sc) / 2, y0 + (cell - h * sc) / 2);
                cairo_scale(cr, sc, sc);
                cairo_set_source_surface(cr, img, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            } else {
                ++missing;
                cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
                cairo_rectangle(cr, x0, y0, cell, cell);
                cairo_fill(cr);
            }
            cairo_surface_destroy(img);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            double fs = 12;
            cairo_text_extents_t ext;
            cairo_set_font_size(cr, fs);
            cairo_text_extents(cr, e.name.c_str(), &ext);
            if (ext.x_advance > cell) cairo_set_font_size(cr, fs * cell / ext.x_advance);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x0, y0 + cell + 14);
            cairo_show_text(cr, e.name.c_str());
            std::string size = std::to_string(e.w) + " x " + std::to_string(e.h) + (ok ? "" : "  MISSING");
            cairo_set_font_size(cr, 11);
            cairo_set_source_rgb(cr, 0.75, 0.85, 1);
            cairo_move_to(cr, x0, y0 + cell + 28);
            cairo_show_text(cr, size.c_str());
        }
        char name[64];
        std::snprintf(name, sizeof name, "/sheet-%02d.png", s + 1);
        cairo_surface_write_to_png(sheet, (out + name).c_str());
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
    }
    std::printf("contact sheets: %zu pictures on %d sheets in %s (%d missing)\n", pics.size(), sheets, out.c_str(), missing);
    return missing ? 1 : 0;
}
