// Start-up: the application object, the three windows in their order, and the main loop.
#include "ErrorBox.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    TApplication Application(argc, argv);
    try {
        Application.CreateForm(Form1);
        Application.CreateForm(Form3);
        Application.CreateForm(Form4);
    } catch (const std::exception& e) {
        // A window that cannot be built is a fault of the program itself: say what and stop.
        std::fprintf(stderr, "%s\n", e.what());
        showFault(e.what());
        return 1;
    }
    return Application.Run();
}
