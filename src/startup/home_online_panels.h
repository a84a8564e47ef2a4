#pragma once
// The home screen's online part: the friends' list, a friend's amoebas, the choice of enclosure for
// babysitting and the Facebook button, built into the home screen's panels; the friend's amoebas'
// download and the babysitting group's mark.

namespace HomeOnlinePanels {
void Connect();
}
