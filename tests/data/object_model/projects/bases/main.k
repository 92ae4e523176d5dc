define string Text
end
define lockedobj Locked
end
define legacyobj Old
end
define Missing Lost
end
define baseobj Fine
end
