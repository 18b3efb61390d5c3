#pragma once
// The main window of a connection: its parser's context's. A parser composed without a context
// or with one that carries no window (tools, tests, the program without a main window) reaches
// the stand-in, which does nothing, reports no warning and refuses the screen with "No main
// window" (200).
namespace orbel {

class CScpiParser;
class MainWindowServices;

MainWindowServices& SessionWindow(const CScpiParser& parser);

}  // namespace orbel
