#include "MainCommands.h"

MainCommands::MainCommands(Window_Main& window) : window_(window) {}

void MainCommands::tsButton_Open_Action() {}
void MainCommands::tsButton_Editor_Action() {}
void MainCommands::tsButton_Preview_Action() {}
void MainCommands::tsButton_Save_Action() {}
void MainCommands::tsButton_Print_Action() {}
void MainCommands::tsButton_Clear_Action() {}
void MainCommands::tsButton_Help_Action() {}
void MainCommands::RefreshPreview() {}
void MainCommands::PrintHTMLViewer() {}
