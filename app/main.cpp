/*
 * Parses the options and picks the run mode; listing scenes goes the headless way, needing no
 * window.
 */
#include <cstdio>

#include "app/AppOptions.h"
#include "app/WindowMode.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (int rc = app::ParseOptions(argc, argv, options); rc >= 0) return rc;
    if (options.headless || options.listScenes) return app::RunHeadless(options);
    return app::RunWindowMode(options);
}
