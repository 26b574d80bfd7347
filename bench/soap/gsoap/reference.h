// The reference server's one operation, declared for soapcpp2: the same
// request and answer as TousLesCles of the sample port (rpc, encoded).
//gsoap ns service name: TqEssaiReference
//gsoap ns service style: rpc
//gsoap ns service encoding: encoded
//gsoap ns service namespace: urn:TqEssai-PortEssai
//gsoap ns schema namespace: urn:TqEssai-PortEssai

struct ArrayOfCardinal {
  unsigned int *__ptr;
  int __size;
};

int ns__TousLesCles(int n, struct ArrayOfCardinal *result);
