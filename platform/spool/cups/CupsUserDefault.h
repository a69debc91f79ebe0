// The default printer as libcups' own clients choose it, read and written here so that
// no unbounded library call is needed: LPDEST, then PRINTER (except "lp"), then the
// "Default" line of the user's lpoptions, then that of the server root's lpoptions.
// Empty when none of them names one; the server's own default is asked for then.
#pragma once

#include <string>
#include <vector>

namespace zp::spool::cups {

std::string ChosenDefault();

// Makes name the user's default in the user's lpoptions ("Default NAME"; the former
// default's options stay, as a "Dest" line). Replaced atomically; false on failure.
bool WriteUserDefault(const std::string& name);

// The files whose change may change the default printer or the server itself.
std::vector<std::string> ClientSettingsFiles();

// The local socket of the server libcups talks to, chosen as libcups chooses: CUPS_SERVER,
// else the ServerName of the user's client.conf, else the server root's, else its own
// default socket. Empty when the server so named is reached over the network.
std::string ServerSocketPath();

}  // namespace zp::spool::cups
