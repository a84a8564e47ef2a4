#pragma once
// What the lower tiers ask of the start-up and the activities through the shell's and the UI's
// links: the app store page (the account's and the ads'), the screens' banner, amoeba name,
// support mail, account and store, the backend client, the in-store display's gate, and the UI
// widgets' analytics, state rows and badges.

struct ShellLinksConnector {
    static void Connect();
};
