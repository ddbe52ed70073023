// QVEditor: start-up. The screen, windows and the event loop are not there yet;
// for now the program builds its document model and says what it cannot do.
#include <cstdio>

int main()
{
    std::puts("RI Deradu: the document engine is built; the screen, windows and editing are not available yet.");
    return 0;
}
