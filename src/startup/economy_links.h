#pragma once
// What the pond and the playground ask of the store catalogue and its purchases (pond_links.h,
// playground_links.h) and the upload queue's confirmation of removed items, answered by the
// inventory manager.

struct EconomyLinksConnector {
    static void Connect();
};
