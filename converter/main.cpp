// Fmtconv TYPE INPUT OUTPUT: converts a Text602, HTML or AmigaGuide file into RTF.
#include "converter/fmtconv.h"

int main(int argc, char **argv)
{
    return fmtconv::ExitCodeOfResult(fmtconv::Fmtconv(argc - 1, argv + 1));
}
