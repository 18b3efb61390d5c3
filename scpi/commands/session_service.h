#pragma once
// The service object of a connection: the one its parser's context gives, the same the service
// keys reach through theirs. A parser composed without a context or with one that carries none
// (tools, tests) reaches the stand-in, which refuses with "No service object" (200).
namespace orbel {

class CScpiParser;
class ServiceAccess;

ServiceAccess& SessionService(const CScpiParser& parser);

}  // namespace orbel
