define baseobj Zeta
end
define baseobj Alpha
end
define Alpha Beta
end
define Alpha Gamma
end
define Zeta Eta
end
define stobj Theta
end
