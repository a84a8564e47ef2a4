#pragma once
// What the world asks of the activities: the playground's rewards (coins and their value), the
// amoeba body's analytics and snapshots, the life model's coin period, points and parental switch,
// the enclosure's account, launches and parental switch, the pond's analytics and coin balance,
// and the playground's rewarded videos and the display's mode changes.

struct WorldLinksConnector {
    static void Connect();
};
