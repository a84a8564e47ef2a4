#pragma once
// Fills the links through which the amoeba screens reach the activities (the upload queue, the
// inventory, the gallery, the store, the parental controls, the mini games, the account and
// privacy, the start-up manager).

namespace AmoebaScreenLinksConnector {
void Connect();
}
