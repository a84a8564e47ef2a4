#pragma once
// Fills the links through which the playground screen reaches the activities (scores, the upload
// queue's groups, the start-up manager, the store, the coin balance, the account and the inbox).

namespace PlaygroundScreenLinksConnector {
void Connect();
}
