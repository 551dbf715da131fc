#include "app/app.h"

int main(int argc, char** argv) {
    cc::AppOptions options;
    if (auto code = cc::parseAppOptions(argc, argv, options)) return *code;
    return cc::runApp(options);
}
