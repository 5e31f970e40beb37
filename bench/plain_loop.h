#pragma once

// The baseline for the renderer benchmark: `nquads` textured, rotated,
// tinted 32x32 quads drawn by hand with SDL_RenderGeometry on a 640x1136
// software renderer, moving a little each frame. Returns the median seconds
// per frame over `frames` frames (clear, draw, flush).
double plain_sdl_frame_seconds(int nquads, int frames);
