// vantrel: the monitor in its window.
#include "monitor/monitor.h"
#include "platform/window.h"

int main() { return Window::Run(MonitorMain); }
