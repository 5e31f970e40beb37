#pragma once

// The application object: the engine calls it at launch and when the app
// goes to the background and comes back.
class AppDelegate {
public:
    // Colour, depth and stencil bits the GL view is asked for.
    struct GLAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
    };
    static GLAttrs initGLContextAttrs() { return {}; }
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

// The screen-fit values for a window of w x h pixels (a zero side is fitted
// as if the window had the design's shape).
void Compute_Screen_Fit(float w, float h);
