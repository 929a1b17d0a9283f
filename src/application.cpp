// The program's entry: sets the application up, makes the main window and runs the loop.

#include <windows.h>

#include "Main.h"
#include "images/Exception.h"
#include "toolkit/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->initialize();
        Application->setTitle("Разрезка изображений");
        Application->createForm(MainForm);
        Application->run();
    } catch (const Exception& exception) {
        Application->showException(exception);
    } catch (...) {
        // Whatever else was thrown is shown as an exception without a message.
        Application->showException(Exception(Text()));
    }
    return 0;
}
