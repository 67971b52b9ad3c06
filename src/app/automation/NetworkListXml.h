#pragma once

class ProjectNetworkXml;

// The project XML's part for the network list: each listed network as one
// "Kalvend32Network" element, and an import that replaces the list.
ProjectNetworkXml &ProjectNetworkListXml();
